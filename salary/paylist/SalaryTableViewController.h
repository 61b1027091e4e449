#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/TableViewController.h"
#include "salary/paylist/EmpAllowance.h"
#include "salary/paylist/EmpCashGift.h"
#include "ui/lists/RecordList.h"

class AllowanceTableViewController;
class BonusTableViewController;
class SalaryViewController;

// The employee's pay at a glance: the latest payslip's net pay, the allowances and
// the cash gifts, each leading to its detail screen. Every appearance asks again.
class SalaryTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "Salary";
    static constexpr const char* kSalaryPath = "au/employeeSearch_querySalaryDetailByEmpNoAndDate.action";
    static constexpr const char* kAllowancePath = "au/employeeSearch_queryAlloanceByEmpNo.action";
    static constexpr const char* kCashGiftPath = "au/employeeSearch_queryCashGiftByEmpNo.action";
    static constexpr const char* kLoadingText = "努力加載中，請稍候。。。";

    struct PayMonth {
        int year = 0, month = 0;
        bool operator==(const PayMonth&) const = default;
        // "2016-01": how a month reads in a test's failure and in the log.
        friend std::ostream& operator<<(std::ostream& out, const PayMonth& month);
    };
    // The month whose payslip is the latest one paid on `day`: two months back
    // before the 12th, the previous month from the 12th on.
    static PayMonth latestPaidMonth(int year, int month, int day);

    SalaryTableViewController();
    ~SalaryTableViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The three look-ups side by side under one busy message.
    void queryAll();

    // The net pay's section is the screen's; the allowances and the gifts are lists
    // in sections 1 and 2.
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 3; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 44; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    const std::optional<std::string>& monthlySalary() const { return monthlySalary_; }
    const std::vector<EmpAllowance>& allowance() const { return allowance_->rows(); }
    const std::vector<EmpCashGift>& bonus() const { return bonus_->rows(); }

    std::shared_ptr<AllowanceTableViewController> allowanceView;
    std::shared_ptr<BonusTableViewController> bonusView;
    std::shared_ptr<hv::ViewController> salaryView;

private:
    void openAllowance(const EmpAllowance& allowance);
    void openGift(const EmpCashGift& gift);

    std::optional<std::string> monthlySalary_;
    std::shared_ptr<RecordList<EmpAllowance>> allowance_;
    std::shared_ptr<RecordList<EmpCashGift>> bonus_;
};
