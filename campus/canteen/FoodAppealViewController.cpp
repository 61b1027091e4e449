/*
 * Shows the complaints as a paged list and opens the complaint form, filled from a row or empty
 * from the bar button. viewDidLoad sets up the paging and builds the list, and each appearance
 * then starts it through appear.
 */
#include "campus/canteen/FoodAppealViewController.h"

#include "campus/canteen/FoodAppealCell.h"
#include "core/Navigator.h"
#include "core/records/ComplaintRecord.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "campus/canteen/FoodComplaintViewController.h"

void FoodAppealViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("申訴");
    tableView()->setRowHeight(FoodAppealCell::kHeight);
    ListModel::Options o{.path = kPath, .rowsKey = "complaints", .emptyText = "暫無申訴記錄", .emptyRowHeight = 50};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.totalKey = "totalCount";
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    // The options are moved into the list here, so every setting has to be made above.
    list_ = RecordList<ComplaintRecord>::paged(*this, std::move(o));
    // Takes the record by non-const reference because setComplain writes the state word into it,
    // which the form opened from that row then receives.
    list_->cell = [](hv::TableView& table, ComplaintRecord& record) {
        auto cell = FoodAppealCell::foodAppealCellWithTableView(table);
        cell->setComplain(record);
        return cell;
    };
    list_->height = [](const ComplaintRecord&) { return FoodAppealCell::kHeight; };
    list_->onSelect([this](const ComplaintRecord& record) { openForm(&record); });
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "新增", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { openForm(nullptr); })));
}

void FoodAppealViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    list_->appear();
}

// A null record means a new complaint; the pointer is used only during the push.
void FoodAppealViewController::openForm(const ComplaintRecord* record) {
    Navigator::push<FoodComplaintViewController>(*this, kStoryboard, kFormIdentifier, [&](FoodComplaintViewController& form) {
        if (record) form.setComplaint(*record);
    });
}
