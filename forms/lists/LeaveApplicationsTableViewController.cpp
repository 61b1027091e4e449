/*
 * Shows an employee's leave applications and opens the leave form from them. The overrides give
 * the base class the query, the deletion and its per-row condition, while viewDidLoad hooks up
 * title, cells, row height and bar buttons on list_. Tapping a row pushes the form with that
 * record; the right button runs a segue that prepareForSegue fills for a new application. Both
 * routes hand the form the loaded records, and the back button searches the navigation stack for
 * the service page.
 */
#include "forms/lists/LeaveApplicationsTableViewController.h"

#include <typeinfo>

#include "core/Navigator.h"
#include "forms/lists/LeaveFormEntry.h"
#include "forms/lists/LeaveApplicationCell.h"
#include "forms/model/FormStatusCode.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"

namespace {
constexpr const char* kServicePage = "serviceWelcome";
}  // namespace

ListModel::Options LeaveApplicationsTableViewController::listOptions() const {
    return {.path = "hr/LeaveApply_queryLeavesByPage.action",
            .rowsKey = "leaveApplyBList",
            .emptyText = "暫無申請記錄",
            .emptyRow = ListModel::EmptyRow::Centered,
            .emptyRowHeight = 50};
}

LeaveApplicationsTableViewController::Deletion LeaveApplicationsTableViewController::deletion() const {
    return {"hr/LeaveApply_deleteLeave.action", "leaveApplyHId", true, true, false};
}

bool LeaveApplicationsTableViewController::canDelete(const LeaveApplication& leave) const {
    // Only status "0" (open) and "X" (rejected) pass, the same two states kHint names to the user,
    // so the rule and the hint have to change together.
    return FormStatusCode::isChangeable(leave.leaveApplyStatus);
}

void LeaveApplicationsTableViewController::viewDidLoad() {
    ApplicationListViewController::viewDidLoad();
    list_->willRequest = [this] { setTitle("請假申請記錄"); };
    list_->cell = [](hv::TableView& table, LeaveApplication& leave) {
        auto cell = LeaveApplicationCell::cellWithTableView(table);
        cell->fill(leave);
        return cell;
    };
    list_->height = [](const LeaveApplication&) { return LeaveApplicationCell::kHeight; };
    navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withTitle(
        "返回", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { leftBtnClick(); })));
    navigationItem().setRightBarButtonItem(
        hv::BarButtonItem::withTitle("新增", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) {
                                         performSegueWithIdentifier(kNewLeaveSegue);
                                     })));
}

void LeaveApplicationsTableViewController::addBtn() {}

hv::ViewPtr LeaveApplicationsTableViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    double width = hv::Screen::mainSize().width;
    hv::Color background = hv::Color::rgb(245, 245, 245);
    auto view = std::make_shared<hv::View>(hv::Rect(0, 0, width, 30));
    view->setBackgroundColor(background);
    auto label = std::make_shared<hv::Label>();
    // The label is inset by 10 on both sides: a 375-wide screen gives it 355. Its height of 30
    // matches heightForHeaderInSection, so the two must stay equal.
    label->setFrame(hv::Rect(10, 0, width - 20, 30));
    label->setFont(hv::Font::systemFontOfSize(12));
    label->setTextColor(hv::Color::gray());
    label->setBackgroundColor(background);
    label->setText(kHint);
    view->addSubview(label);
    return view;
}

void LeaveApplicationsTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Deselecting comes before the record check, so the highlight also clears on a row that has no
    // record.
    table.deselectRowAtIndexPath(path, true);
    const LeaveApplication* leave = list_->at(path);
    if (!leave) return;
    auto form = Navigator::push<LeaveFormEntry>(*this, kStoryboard, kFormIdentifier, [&](auto& entry) {
        entry.setOneLeave(*leave);
        entry.setAllLeaveInfo(records());
        entry.setHasTap(false);
    });
    // When the push yields no form, the pointer to the previously opened one is kept.
    if (form) leaveApplyDetailTVC_ = std::dynamic_pointer_cast<hv::ViewController>(form);
}

void LeaveApplicationsTableViewController::prepareForSegue(hv::StoryboardSegue& segue) {
    // Other segues pass through untouched; the casts and setters below apply only to the
    // new-application form.
    if (segue.identifier() != kNewLeaveSegue) return;
    auto entry = std::dynamic_pointer_cast<LeaveFormEntry>(segue.destinationViewController());
    if (!entry) return;
    // The deputy is taken from the last loaded record. The check is needed because back() on an
    // empty vector is undefined; with no records the deputy setters are not called.
    if (!records().empty()) {
        entry->setAgentNo(records().back().agentEmpNo);
        entry->setAgentName(records().back().agentEmpName);
    }
    entry->setAllLeaveInfo(records());
    entry->setHasTap(false);
}

void LeaveApplicationsTableViewController::leftBtnClick() {
    auto* nav = navigationController();
    // Outside a navigation controller there is no stack to pop, so the button does nothing.
    if (!nav) return;
    // A fresh service page tells the class to look for on the stack.
    auto probe = Navigator::make(kStoryboard, kServicePage);
    const hv::ViewController* servicePage = nullptr;
    if (probe) {
        const hv::ViewController& wanted = *probe;
        for (const auto& vc : nav->viewControllers()) {
            // Binding to a base reference makes typeid report the object's dynamic class. The
            // match is exact: a subclass of the service page does not count.
            const hv::ViewController& shown = *vc;
            // The loop runs on after a match, so the last match in the list wins. With home,
            // service page and this list on the stack, the service page is chosen.
            if (typeid(shown) == typeid(wanted)) servicePage = vc.get();
        }
    }
    if (servicePage) nav->popToViewController(servicePage, true);
    else nav->popToRootViewControllerAnimated(true);  // the home page is the root of its tab
}
