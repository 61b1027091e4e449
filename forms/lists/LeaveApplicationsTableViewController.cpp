#include "forms/lists/LeaveApplicationsTableViewController.h"

#include <typeinfo>

#include "forms/lists/LeaveFormEntry.h"
#include "forms/lists/LeaveApplicationCell.h"
#include "forms/model/FormStatusCode.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"

namespace {
constexpr double kRowPlaceholderHeight = 50;
constexpr const char* kServicePage = "serviceWelcome";
}  // namespace

PagedList::Options LeaveApplicationsTableViewController::pagingOptions() const {
    PagedList::Options o;
    o.path = "hr/LeaveApply_queryLeavesByPage.action";
    o.rowsKey = "leaveApplyBList";
    return o;
}

LeaveApplicationsTableViewController::Deletion LeaveApplicationsTableViewController::deletion() const {
    return {"hr/LeaveApply_deleteLeave.action", "leaveApplyHId", true, true, false};
}

bool LeaveApplicationsTableViewController::canDelete(const LeaveApplication& leave) const {
    return FormStatusCode::isChangeable(leave.leaveApplyStatus);
}

void LeaveApplicationsTableViewController::viewDidLoad() {
    ApplicationListViewController::viewDidLoad();
    pagedList().willRequest = [this] { setTitle("請假申請記錄"); };
    std::weak_ptr<hv::ViewController> weak = weak_from_this();
    navigationItem().setLeftBarButtonItem(
        hv::BarButtonItem::withTitle("返回", hv::BarButtonItem::Style::Plain, [weak](hv::BarButtonItem&) {
            if (auto self = std::static_pointer_cast<LeaveApplicationsTableViewController>(weak.lock())) self->leftBtnClick();
        }));
    navigationItem().setRightBarButtonItem(
        hv::BarButtonItem::withTitle("新增", hv::BarButtonItem::Style::Plain, [weak](hv::BarButtonItem&) {
            if (auto self = std::static_pointer_cast<LeaveApplicationsTableViewController>(weak.lock()))
                self->performSegueWithIdentifier(kNewLeaveSegue);
        }));
}

void LeaveApplicationsTableViewController::addBtn() {}

std::size_t LeaveApplicationsTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return records_.empty() ? 1 : records_.size();
}

std::optional<double> LeaveApplicationsTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return records_.empty() ? kRowPlaceholderHeight : LeaveApplicationCell::kHeight;
}

hv::TableViewCellPtr LeaveApplicationsTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (records_.empty()) return PagedList::emptyRow(table, "暫無申請記錄");
    auto cell = LeaveApplicationCell::cellWithTableView(table);
    cell->fill(records_.at(path.row));
    return cell;
}

hv::ViewPtr LeaveApplicationsTableViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    double width = hv::Screen::mainSize().width;
    hv::Color background = hv::Color::rgb(245, 245, 245);
    auto view = std::make_shared<hv::View>(hv::Rect(0, 0, width, 30));
    view->setBackgroundColor(background);
    auto label = std::make_shared<hv::Label>();
    label->setFrame(hv::Rect(10, 0, width - 20, 30));
    label->setFont(hv::Font::systemFontOfSize(12));
    label->setTextColor(hv::Color::gray());
    label->setBackgroundColor(background);
    label->setText(kHint);
    view->addSubview(label);
    return view;
}

void LeaveApplicationsTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (records_.empty() || path.row >= records_.size()) return;
    auto form = hv::Storyboard::storyboardWithName(kStoryboard)->instantiateViewControllerWithIdentifier(kFormIdentifier);
    auto entry = std::dynamic_pointer_cast<LeaveFormEntry>(form);
    if (!entry) return;  // the registry logged the missing form
    leaveApplyDetailTVC_ = form;
    entry->setOneLeave(records_[path.row]);
    entry->setAllLeaveInfo(records_);
    entry->setHasTap(false);
    if (auto* nav = navigationController()) nav->pushViewController(form, true);
}

void LeaveApplicationsTableViewController::prepareForSegue(hv::StoryboardSegue& segue) {
    if (segue.identifier() != kNewLeaveSegue) return;
    auto entry = std::dynamic_pointer_cast<LeaveFormEntry>(segue.destinationViewController());
    if (!entry) return;
    if (!records_.empty()) {
        entry->setAgentNo(records_.back().agentEmpNo);
        entry->setAgentName(records_.back().agentEmpName);
    }
    entry->setAllLeaveInfo(records_);
    entry->setHasTap(false);
}

void LeaveApplicationsTableViewController::leftBtnClick() {
    auto* nav = navigationController();
    if (!nav) return;
    // A fresh service page tells the class to look for on the stack.
    auto probe = hv::Storyboard::storyboardWithName(kStoryboard)->instantiateViewControllerWithIdentifier(kServicePage);
    const hv::ViewController* servicePage = nullptr;
    if (probe) {
        const hv::ViewController& wanted = *probe;
        for (const auto& vc : nav->viewControllers()) {
            const hv::ViewController& shown = *vc;
            if (typeid(shown) == typeid(wanted)) servicePage = vc.get();
        }
    }
    if (servicePage) nav->popToViewController(servicePage, true);
    else nav->popToRootViewControllerAnimated(true);  // the home page is the root of its tab
}
