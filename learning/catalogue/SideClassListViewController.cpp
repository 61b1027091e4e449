/*
 * Lists the course classes and reports a tapped one through brigntSlidBlock. The page asks for the
 * classes on appearing and hands the answer to its record list, which draws the cells. status_ and
 * currentClassNo_ decide which cells carry an indicator, so a change to either is followed by a
 * table reload.
 */
#include "learning/catalogue/SideClassListViewController.h"

#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

void SideClassListViewController::viewDidLoad() {
    list_ = RecordList<CoursewareClassModel>::handed(*this, {});
    list_->cell = [this](hv::TableView& table, const CoursewareClassModel& courseClass) {
        auto cell = table.dequeueReusableCellWithIdentifier("classifyCell");
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "classifyCell");
        cell->textLabel()->setText(courseClass.className);
        // The wide list leads on from every row; the narrow one marks the chosen class.
        const bool marked = status_ == "A" || courseClass.classNo == currentClassNo_;
        // Set in both cases because a reused cell still carries the accessory of its former row.
        cell->setAccessoryType(marked ? hv::TableViewCell::AccessoryType::DisclosureIndicator
                                      : hv::TableViewCell::AccessoryType::None);
        return cell;
    };
    list_->onSelect(this, &SideClassListViewController::classTapped);
}

void SideClassListViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Without a network the rows already loaded stay.
    if (!NetworkCheck::isOnline()) return;
    ServerRequest::get(kOperation).learning().loginOnExpiry().send(this, &SideClassListViewController::classesArrived);
}

void SideClassListViewController::classesArrived(const hv::Json& answer) { list_->show(answer); }

void SideClassListViewController::classTapped(const CoursewareClassModel& courseClass) {
    // With no callback set a tap changes nothing, so the list cannot enter state "B" without a
    // container to open the panel.
    if (!brigntSlidBlock) return;
    // Runs before the state changes, so a callback that reads currentClassNo() still sees the
    // previous class.
    brigntSlidBlock(courseClass.classNo);
    currentClassNo_ = courseClass.classNo;
    status_ = "B";
    tableView()->reloadData();
}

void SideClassListViewController::hideFinished() {
    // currentClassNo_ is kept; in state "A" it has no effect, since all rows are marked.
    status_ = "A";
    tableView()->reloadData();
}
