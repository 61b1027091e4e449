#pragma once
#include <vector>

#include "attendance/records/EcardPurchasesByDay.h"
#include "platform/ui/TableView.h"

// The purchases of several days, one section per day, shared by the week/month list
// (with a grand total under the last day) and the range view.
class CardDaysSource : public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kEmptyText = "暫無消費記錄！";

    explicit CardDaysSource(bool totalFooter) : totalFooter_(totalFooter) {}
    void setResults(std::vector<EcardPurchasesByDay> results);
    const std::vector<EcardPurchasesByDay>& results() const { return results_; }
    // Sum over the days of (44 per purchase + 31); 75 without days.
    double tableHeight() const;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 44.0; }
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override;
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForFooterInSection(hv::TableView&, std::size_t section) override;

private:
    bool totalFooter_;
    std::vector<EcardPurchasesByDay> results_;
    std::vector<std::vector<EcardPosRecord>> purchases_;  // mapped once per answer
};
