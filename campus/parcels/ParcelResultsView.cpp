/*
 * Puts a clear table over the whole view and lets a paged record list drive it: the list requests
 * the pages, and ParcelCell draws each parcel. Building the view requests nothing. The screen
 * first sets `list().params` and `selected`, then calls beginToRefresh for page 1.
 */
#include "campus/parcels/ParcelResultsView.h"
#include "platform/core/Guarded.h"

#include "campus/parcels/ParcelCell.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"

std::shared_ptr<ParcelResultsView> ParcelResultsView::make(hv::Rect frame, std::weak_ptr<hv::ViewController> owner) {
    auto view = std::make_shared<ParcelResultsView>(frame);
    view->homeTableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, frame.width(), frame.height()));
    view->homeTableView_->setBackgroundColor(hv::Color::clear());
    view->homeTableView_->setAccessibilityIdentifier("快遞搜索結果");
    view->addSubview(view->homeTableView_);

    ListModel::Options o{.path = kPath, .rowsKey = "expressInfos"};
    o.paging.get = true;
    // After each answer the footer says whether the server holds more.
    o.paging.endAfterAnswer = true;
    view->list_ = RecordList<Parcel>::paged(ListModel::Host{view->homeTableView_, std::move(owner), {}, {}}, std::move(o));
    view->list_->cell = [](hv::TableView& table, const Parcel& parcel) {
        auto cell = ParcelCell::parcelCellWithTableView(table);
        cell->setParcel(parcel);
        return cell;
    };
    view->list_->height = [](const Parcel&) { return ParcelCell::kHeight; };
    // Captures the view as a raw pointer, since the view owns the list and the list this callback:
    // a shared_ptr here would keep all of them alive. `selected` is read at tap time, so it may be
    // set after make.
    view->list_->onSelect(hv::guarded(view.get(), [owner = view.get()](const Parcel& parcel) {
        if (owner->selected) owner->selected(parcel);
    }));
    // Nothing is searched yet: scrolling to the end asks for nothing.
    if (auto footer = view->list_->paging().footer()) footer->noticeNoMoreData();
    return view;
}

void ParcelResultsView::beginToRefresh() { list_->paging().beginRefreshing(); }
