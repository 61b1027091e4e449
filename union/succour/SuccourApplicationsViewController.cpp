#include "union/succour/SuccourApplicationsViewController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "union/succour/SuccourRecordCell.h"

void SuccourApplicationsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setAllowsSelection(false);
    ListModel::Options o{.path = kListPath,
                         .rowsKey = "succourApplyList",
                         .emptyText = "暫無幫扶信息",
                         .emptyRowHeight = hv::Screen::mainSize().height - 64};
    o.paging.sizeKey = "limit";
    o.paging.total = PagedList::Total::AnswerTotal;
    // The footer says at once when a page holds the last rows; an answer without a
    // total ends the loading.
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    list_ = Records::paged(*this, std::move(o));
    list_->params = [this] { return hv::Json{{"succourType", type_}}; };
    SuccourRecordCell::describeRows(*list_);
}

void SuccourApplicationsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Each showing starts empty on page 1. The table keeps scrolling while empty, so an
    // empty or failed list can still be pulled again. The pull-down's own action asks,
    // so a showing without network says this list's words for it.
    list_->clear();
    list_->refresh();
}
