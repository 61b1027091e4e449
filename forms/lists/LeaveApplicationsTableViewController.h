#pragma once
#include <memory>

#include "forms/lists/ApplicationListViewController.h"
#include "forms/model/LeaveApplication.h"

// The employee's leave applications ("allHandle" of the "Service" storyboard): a
// hint above the rows, a tap opens the leave form on the record, the bar button the
// form on a new application (segue "leave"), and the back button returns to the
// service page the list came from, else to the home page.
class LeaveApplicationsTableViewController : public ApplicationListViewController<LeaveApplication> {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "allHandle";
    static constexpr const char* kFormIdentifier = "leaveApplyDetail";
    static constexpr const char* kNewLeaveSegue = "leave";
    static constexpr const char* kHint = "左滑可刪除開立、駁回的表單";

    void viewDidLoad() override;
    void prepareForSegue(hv::StoryboardSegue& segue) override;
    // The back button.
    void leftBtnClick();
    // The bar button that runs the segue to a new application.
    void addBtn();

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 30; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }

    const std::shared_ptr<hv::ViewController>& leaveApplyDetailTVC() const { return leaveApplyDetailTVC_; }

protected:
    ListModel::Options listOptions() const override;
    Deletion deletion() const override;
    std::optional<long long> idOf(const LeaveApplication& leave) const override { return leave.leaveApplyHId; }
    bool canDelete(const LeaveApplication& leave) const override;

private:
    std::shared_ptr<hv::ViewController> leaveApplyDetailTVC_;
};
