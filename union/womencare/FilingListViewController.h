#pragma once
#include <memory>
#include <string>
#include <vector>

#include "account/LoginViewController.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"
#include "union/womencare/WomenCareFiling.h"

namespace hv {
struct HttpError;
}

// A woman employee's pregnancy and nursing filings ("specialWomenTVC" of "Service"), a
// section each: a row opens its filing, an open or rejected one may be swiped away, a new
// filing learns which types are in progress, and a filing whose period covers today links
// to a lounge-bed application.
class FilingListViewController : public hv::TableViewController, public LoginViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "specialWomenTVC";
    static constexpr const char* kListPath = "hr/specialWomanApply_querySpecialWomanApply.action";
    static constexpr const char* kDeletePath = "hr/specialWomanApply_deleteWomanApplyByBId.action";
    static constexpr const char* kEmpty = "暫無備案紀錄";

    // A filing with the list it came in.
    struct Row {
        WomenCareFiling filing;
        bool pregnancy = true;
    };

    FilingListViewController();

    const std::vector<Row>& rows() const { return list_->rows(); }
    // The filing types with a filing in progress ("1" pregnancy, "2" nursing).
    const std::vector<std::string>& typesInProgress() const { return typesInProgress_; }
    // The new-filing button.
    void newFiling();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backAndSkip(LoginViewController& login) override;
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

private:
    void beginRefreshing();
    void queryFilings();
    void filingsArrived(const hv::Json& answer);
    void filingsFailed(const hv::HttpError& error);
    void endRefreshing();
    void openFiling(const Row& row);
    void openLounge();

    std::shared_ptr<RecordList<Row>> list_;
    std::vector<std::string> typesInProgress_;
};
