#include "news/contributions/UserRankView.h"

#include "news/contributions/UserRankCell.h"
#include "ui/lists/PagedList.h"

std::shared_ptr<UserRankView> UserRankView::userRankViewWithFrame(hv::Rect frame,
                                                                  std::weak_ptr<hv::ViewController> owner) {
    auto view = std::make_shared<UserRankView>(frame);
    view->tabView = std::make_shared<hv::TableView>(hv::Rect(0, 0, frame.size.width, frame.size.height));
    view->tabView->setDataSource(std::weak_ptr<hv::TableViewDataSource>(view));
    view->tabView->setDelegate(std::weak_ptr<hv::TableViewDelegate>(view));
    view->addSubview(view->tabView);

    PagedList::Options options;
    options.path = kPath;
    options.rowsKey = "contributeUserInfoList";
    options.total = PagedList::Total::AnswerTotal;
    options.endAfterAnswer = true;
    view->paged_ = std::make_shared<PagedList>(options, std::move(owner));
    // The list is the view's own: its callbacks never outlive it.
    UserRankView* v = view.get();
    view->paged_->onRows = [v](const hv::Json& rows, bool firstPage) {
        auto page = hv::recordsFromJson<ContributeRankData>(rows);
        if (firstPage || !v->datas)
            v->datas = std::move(page);
        else
            v->datas->insert(v->datas->end(), page.begin(), page.end());
    };
    view->paged_->loadedCount = [v] { return v->datas ? v->datas->size() : std::size_t(0); };
    view->paged_->onLoaded = [v] { v->tabView->reloadData(); };
    view->paged_->setupRefresh(view->tabView);
    return view;
}

void UserRankView::loadData() {
    datas.reset();
    tabView->reloadData();
    paged_->headerRereshing();
}

void UserRankView::headerRereshing() { paged_->headerRereshing(); }

hv::TableViewCellPtr UserRankView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = UserRankCell::userRankCellWithTableView(table);
    if (datas && path.row < datas->size()) cell->loadData(&(*datas)[path.row]);
    return cell;
}

std::optional<double> UserRankView::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return UserRankCell::kHeight;
}
