#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "attendance/entrance/EntranceRecord.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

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

    // A day with reads has a titled header; one without, a hairline.
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;

private:
    // A read and its day: -1 the day before the exception, 0 the day of it, 1 after.
    struct DayRead {
        int day = 0;
        EntranceRecord read;
    };

    std::string exceptDate_;
    // The three days a section each, kept even without reads; none at all: the empty row.
    std::shared_ptr<RecordList<DayRead>> reads_;
};
