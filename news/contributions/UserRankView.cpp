/*
 * Puts a table into the view and connects it to a paged list that requests the employee ranking
 * and turns its records into cells. The view has to come from the factory method, since that is
 * where tabView and list_ are set, and the other methods use them unchecked.
 */
#include "news/contributions/UserRankView.h"

#include "news/contributions/UserRankCell.h"
#include "platform/ui/TableView.h"
#include "ui/lists/PagedList.h"

std::shared_ptr<UserRankView> UserRankView::userRankViewWithFrame(hv::Rect frame,
                                                                  std::weak_ptr<hv::ViewController> owner) {
    auto view = std::make_shared<UserRankView>(frame);
    view->tabView = std::make_shared<hv::TableView>(hv::Rect(0, 0, frame.size.width, frame.size.height));
    view->tabView->setAllowsSelection(false);  // a ranking to read: a tap opens nothing
    view->addSubview(view->tabView);

    ListModel::Options o{.path = kPath, .rowsKey = "contributeUserInfoList"};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.endAfterAnswer = true;
    // The table must exist by now because the list is given it here; owner is moved away and
    // unusable afterwards.
    view->list_ = RecordList<ContributeRankData>::paged(ListModel::Host{view->tabView, std::move(owner), {}, {}}, std::move(o));
    view->list_->cell = [](hv::TableView& table, ContributeRankData& row) {
        auto cell = UserRankCell::userRankCellWithTableView(table);
        cell->loadData(&row);
        return cell;
    };
    view->list_->height = [](const ContributeRankData&) { return UserRankCell::kHeight; };
    return view;
}

void UserRankView::loadData() {
    // Unlike a plain header refresh, this empties the list first.
    list_->clear();
    list_->paging().headerRefreshing();
}

void UserRankView::headerRefreshing() { list_->paging().headerRefreshing(); }
