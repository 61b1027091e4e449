#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "attendance/entrance/EntranceRecord.h"
#include "platform/ui/TableViewController.h"

// The door-access records of the day before, the day of and the day after a card
// exception, one section per day. Opened from the card-exception form.
class EntranceTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "entranceTVC";
    static constexpr const char* kPath = "hr/CardExceptApply_queryMenJinInfos.action";
    static constexpr const char* kBusyText = "查詢中，請稍候。。。";

    // The exception day, "yyyy-MM-dd"; set by the opener before the screen shows.
    void setExceptDate(std::string date) { exceptDate_ = std::move(date); }
    const std::string& exceptDate() const { return exceptDate_; }
    // "yyyy-MM-dd" `days` days from a "yyyy-MM-dd" day; empty when it does not read.
    static std::string dayFrom(const std::string& day, int days);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryMenJinInfos();

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    bool hasRecords() const;
    bool sectionHasRecords(std::size_t section) const;

    std::string exceptDate_;
    // Before, the exception day, after; empty before the first answer.
    std::vector<std::vector<EntranceRecord>> allInfoArray_;
};
