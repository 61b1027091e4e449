#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "account/LoginViewController.h"
#include "platform/ui/TableViewController.h"
#include "profile/model/PersonalInfoApply.h"
#include "ui/lists/RecordList.h"

// The employee's personal-data change applications of every kind, whole in one
// answer and read again each time the list comes into view. A tap opens the form of
// the row's kind, a swipe deletes an open or rejected application, and "新增" leads to
// the type menu, which refuses a second mobile-number change while one is pending.
class PersonalEditApplyTableViewController : public hv::TableViewController, public LoginViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "personalEdit";
    static constexpr const char* kListPath = "hr/personalApply_queryPersonalApplys.action";
    static constexpr const char* kDeletePath = "hr/personalApply_deletePersonalApply.action";

    PersonalEditApplyTableViewController();

    const std::vector<PersonalInfoApply>& allPersonalEditInfo() const { return list_->rows(); }
    // The mobile-number applications still pending after the last answer.
    const std::vector<PersonalInfoApply>& allMobileInfo() const { return allMobileInfo_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backAndSkip(LoginViewController&) override { list_->refresh(); }
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

    void openForm(const PersonalInfoApply& apply);
    void openTypeMenu();

private:
    std::shared_ptr<RecordList<PersonalInfoApply>> list_;
    std::vector<PersonalInfoApply> allMobileInfo_;
    // The form last opened, kept while the list lives.
    std::shared_ptr<hv::ViewController> lastForm_;
};
