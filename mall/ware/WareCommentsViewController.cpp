/*
 * Configures a paged RecordList for one ware's comments and leaves loading, paging and the empty
 * row to it. The ware id is read while the view loads, so setShopWareId has to come before that.
 */
#include "mall/ware/WareCommentsViewController.h"

#include "core/ServerRequest.h"
#include "mall/ware/CommentRow.h"
#include "platform/ui/TableView.h"

void WareCommentsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("全部評價");
    ListModel::Options o{.path = kListPath, .rowsKey = "waresCommets", .emptyText = "暫無評價", .emptyRowHeight = 44};
    o.paged = true;
    o.paging.get = true;
    o.paging.requestedWith = false;
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    // Without an id the parameter is still sent, as a JSON null.
    o.paging.trailingParams = hv::Json{{"shopWaresId", shopWareId_ ? hv::Json(*shopWareId_) : hv::Json()}};
    list_ = RecordList<WareComment>::paged(*this, std::move(o));
    // The comments are open to all: no token goes with them.
    list_->paging().adjustRequest = [](ServerRequest& request) { request.withToken(false); };
    list_->cell = [](hv::TableView& table, WareComment& comment) {
        auto cell = CommentRow::commentRowWithTableView(table);
        cell->setComment(comment);
        cell->loadData(comment);
        return cell;
    };
    // Heights come from the same class that draws the row, so the two must change together.
    list_->height = [](const WareComment& comment) { return CommentRow::heightFor(comment); };
}

void WareCommentsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // list_ is created in viewDidLoad, so the view must have loaded before this runs.
    list_->appear();
}
