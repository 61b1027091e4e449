#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "attendance/records/EcardPurchasesByDay.h"
#include "platform/ui/TableView.h"
#include "ui/lists/RecordList.h"

// A purchase row of a day's section; a day that came without purchases still shows one
// (blank) row.
struct CardPurchaseRow {
    std::size_t dayIndex = 0;
    std::string day;
    std::optional<EcardPosRecord> purchase;
};

// The purchases of several days in a table, one section per day, shared by the
// week/month list (with a grand total under the last day) and the range view. The
// rows are a record list the screen's answer is handed to; the header heights and
// the total are this pane's own.
class CardDaysSource : public hv::TableViewDelegate {
public:
    static constexpr const char* kEmptyText = "暫無消費記錄！";

    // Takes over `table`.
    static std::shared_ptr<CardDaysSource> attach(const std::shared_ptr<hv::TableView>& table, bool totalFooter);
    explicit CardDaysSource(bool totalFooter) : totalFooter_(totalFooter) {}

    void setResults(std::vector<EcardPurchasesByDay> results);
    const std::vector<EcardPurchasesByDay>& results() const { return results_; }
    // Sum over the days of (44 per purchase + 31); 75 without days.
    double tableHeight() const;

    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 44.0; }
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override;
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForFooterInSection(hv::TableView&, std::size_t section) override;

private:
    bool lastSection(std::size_t section) const { return section + 1 == list_->sectionCount(); }

    bool totalFooter_;
    std::vector<EcardPurchasesByDay> results_;
    std::shared_ptr<RecordList<CardPurchaseRow>> list_;
};
