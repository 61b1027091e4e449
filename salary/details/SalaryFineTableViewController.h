#pragma once
#include <string>
#include <vector>

#include "attendance/records/AttendanceRecord.h"
#include "attendance/records/Dormitory.h"
#include "attendance/records/EcardPosRecord.h"
#include "attendance/records/EcardPurchasesByDay.h"
#include "attendance/records/LeaveRecord.h"
#include "attendance/records/OvertimeRecord.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"
#include "salary/details/PayItemAmountHeight.h"
#include "ui/lists/RecordList.h"

// The records behind one payslip item of one month, with their total under the list.
// `type` chooses the records: 1 itemised amounts of a pay category, 2 overtime of one
// kind, 3 leave of one kind, 4 absence, 5 late and early, 6 card exceptions, 7
// dormitory charges, 8 meal-card spending by day. Asked again at each appearance.
// Kinds 1 to 6 are record lists; the dormitory's four fixed rows and the meal card's
// days (a section even for a day without purchases) are the screen's own.
class SalaryFineTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "salaryFineTVC";
    static constexpr const char* kEmptyText = "細項暫未維護";
    static constexpr const char* kWagesPlusPath = "au/employeeSearch_queryWagesPlus.action";
    static constexpr const char* kOverWorksPath = "hr/wageInfo_queryOverWorks.action";
    static constexpr const char* kLeavesPath = "hr/wageInfo_queryLeaves.action";
    static constexpr const char* kNoWorksPath = "hr/wageInfo_queryNoWorks.action";
    static constexpr const char* kDelayAndLeavePath = "hr/wageInfo_queryDelayAndLeave.action";
    static constexpr const char* kCardExceptionPath = "hr/wageInfo_queryCardException.action";
    static constexpr const char* kDormitoryPath = "hr/wageInfo_queryDormitoryByEmpNoAndMonth.action";
    static constexpr const char* kMealCardPath =
        "au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action";

    SalaryFineTableViewController();

    int type = 0, year = 0, month = 0;
    int currentYearAndMonth = 0;
    std::string mainCategoryNo, typeNo;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryWagesPlus();

    // The total under the list of a section; empty when the section shows none.
    std::string totalText(std::size_t section) const;

    // ---- the dormitory's rows and the meal card's days ----
    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    // ---- every kind ----
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 40; }
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForFooterInSection(hv::TableView&, std::size_t section) override;

    // The itemised amounts' rows (kind 1).
    const std::vector<PayItemAmountHeight>& wagesPlusArray() const;
    std::vector<Dormitory> dormitoryArray;
    std::vector<EcardPurchasesByDay> foodArray;
    // Each day's records of `foodArray`, in the server's order.
    std::vector<std::vector<EcardPosRecord>> foodRecords;
    hv::Json cardPosCostFact;

private:
    // The list of kinds 1 to 6, made once the kind is known; null for the others.
    ListModel* records() const;
    void makeList();
    bool listEmpty() const;
    void applyAnswer(const hv::Json& answer);

    std::shared_ptr<RecordList<PayItemAmount, PayItemAmountHeight>> amounts_;
    std::shared_ptr<RecordList<OvertimeRecord>> overtime_;
    std::shared_ptr<RecordList<LeaveRecord>> leave_;
    std::shared_ptr<RecordList<AttendanceRecord>> attendance_;
};
