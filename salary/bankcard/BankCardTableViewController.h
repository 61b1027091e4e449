/*
 * Declares the list screen, whose rows live in a RecordList and whose only other state is a flag
 * derived from them. The list is created in viewDidLoad, so everything that reads rows depends on
 * the view having loaded. Answers from the server reach the private handlers, which update the
 * list and the flag together.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "salary/bankcard/BankCardApplication.h"
#include "ui/lists/RecordList.h"

namespace hv {
struct HttpError;
}

// The logged-in employee's bank-card change applications: open one, file a new one
// while none is under review, delete one that is still open or was rejected.
class BankCardTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "bankCardTV";
    static constexpr const char* kFormIdentifier = "bankCardDetailTVC";
    static constexpr const char* kListPath = "hr/DebitCardApply_queryDebitCards.action";
    static constexpr const char* kDeletePath = "hr/DebitCardApply_deleteDebitCard.action";
    static constexpr const char* kUnderReview = "有正在審核的銀行卡變更申請單，暫不能申請！";

    BankCardTableViewController();
    ~BankCardTableViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setupRefresh();
    void headerRefreshing();
    void queryDebitCards();
    using hv::ViewController::shouldPerformSegueWithIdentifier;
    // The new-application button: allowed only while no application is under way.
    bool shouldPerformSegueWithIdentifier(const std::string& identifier);
    void newApplication();

    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    hv::TableViewCellEditingStyle editingStyleForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }
    void commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

    // Dereferences list_ unconditionally, so it may be called only after viewDidLoad has run. The
    // reference is to the list's own rows; copy them if they must outlive a reload.
    const std::vector<BankCardApplication>& allBankCardInfo() const { return list_->rows(); }
    bool hasApply() const { return hasApply_; }

    // Holds the form pushed last, for a new or an existing application; a push that yields nothing
    // leaves the earlier value.
    std::shared_ptr<hv::ViewController> bankCardDetailTVC;

private:
    void openForm(const BankCardApplication* apply);
    void openApplication(const BankCardApplication& apply);
    void applicationsArrived(const hv::Json& answer);
    void applicationsFailed(const hv::HttpError& error);
    void endRefreshing();
    void deleted(long long headId);

    std::shared_ptr<RecordList<BankCardApplication>> list_;
    // Stays false until the first answer arrives, so a new application is allowed up to then. Each
    // successful query computes it afresh.
    bool hasApply_ = false;
};
