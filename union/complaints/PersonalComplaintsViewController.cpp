/*
 * Sets up the paged list of the member's complaints and opens the form from it. The list is built
 * and given its cell, height and selection handlers in viewDidLoad, which has to come before
 * viewWillAppear starts loading through it. A tapped row and the add button both go through
 * openForm, where a null record stands for a new complaint.
 */
#include "union/complaints/PersonalComplaintsViewController.h"

#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "union/complaints/ComplaintFormViewController.h"
#include "union/complaints/ComplaintRecordCell.h"

void PersonalComplaintsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("個人投訴舉報記錄");
    // The empty row takes the screen's height less 64, which is 603 on a screen 667 high.
    ListModel::Options o{.path = kListPath,
                         .rowsKey = "complaintRecList",
                         .emptyText = "暫無投訴/舉報記錄",
                         .emptyRowHeight = hv::Screen::mainSize().height - 64};
    o.paging.sizeKey = "limit";
    o.paging.total = PagedList::Total::AnswerTotal;
    list_ = RecordList<ComplaintRecord>::paged(*this, std::move(o));
    list_->cell = [](hv::TableView& table, ComplaintRecord& record) {
        auto cell = ComplaintRecordCell::cellWithTableView(table);
        cell->setComplaintRec(record);
        return cell;
    };
    list_->height = [](const ComplaintRecord& record) { return ComplaintRecordCell::heightFor(record); };
    list_->onSelect([this](const ComplaintRecord& record) { openForm(&record); });
    // The empty row fills the screen and stays put.
    list_->changed = [this] { tableView()->setScrollEnabled(!list_->empty()); };
    // Off from the start, as nothing is loaded yet; the changed handler turns it on once there are
    // records.
    tableView()->setScrollEnabled(false);
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withSystemItem(
        hv::BarButtonItem::SystemItem::Add, hv::guarded(this, [this](hv::BarButtonItem&) { openForm(nullptr); })));
}

void PersonalComplaintsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    list_->appear();
}

void PersonalComplaintsViewController::openForm(const ComplaintRecord* record) {
    Navigator::push<ComplaintFormViewController>(*this, kStoryboard, kFormIdentifier, [&](auto& form) {
        // The form gets its own copy of the record; left without one, it reports itself as new.
        if (record) form.setComplaintRec(*record);
    });
}
