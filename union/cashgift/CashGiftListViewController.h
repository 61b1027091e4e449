/*
 * Declares the list screen for cash gifts, which keeps three things between requests: the rows,
 * the employee and the performance text. The rows live in list_, while the other two are refreshed
 * on each appearance and handed to the form when it opens. It is also the login screen's delegate,
 * so the list can be reloaded after a login.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "account/LoginViewController.h"
#include "core/records/Employee.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"
#include "union/cashgift/CashGiftApplication.h"

namespace hv {
// Used here by reference only, so the source file brings in the full type.
struct HttpError;
}
// The member's marriage and birth gifts ("GiftsApplyTV" of "Service"), a section each:
// open one in the form, swipe away an open or rejected one, start a new one once the
// performance check says "是".
class CashGiftListViewController : public hv::TableViewController, public LoginViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "GiftsApplyTV";
    static constexpr const char* kNotQualified = "您不符合申請資格";
    static constexpr const char* kEmpty = "暫無禮金申請紀錄";

    CashGiftListViewController();

    // Call only after viewDidLoad, which creates list_; before that the pointer is null.
    const std::vector<CashGiftApplication>& records() const { return list_->rows(); }
    // False for an empty text too, so the member does not count as qualified until the check has
    // answered.
    bool isPrePerformance() const { return prePerformance_ == "是"; }
    // The new-application button.
    void newApplication();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void backAndSkip(LoginViewController& login) override;
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

private:
    void beginRefreshing();
    void endRefreshing();
    void queryCashgiftApply();
    void listArrived(const hv::Json& answer);
    void listFailed(const hv::HttpError& error);
    void queryPersonalInfo();
    void personalInfoArrived(const hv::Json& answer);
    void prePerformanceArrived(const hv::Json& answer);
    void openForm(const CashGiftApplication* record);

    std::shared_ptr<RecordList<CashGiftApplication>> list_;
    // Empty until the first personal data answer with an employee in it; openForm then leaves the
    // form's employee unset.
    std::optional<Employee> empInfo_;
    std::string prePerformance_;
};
