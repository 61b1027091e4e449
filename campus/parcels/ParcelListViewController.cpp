#include "campus/parcels/ParcelListViewController.h"

#include "campus/parcels/ParcelCell.h"
#include "campus/parcels/ParcelDetailViewController.h"
#include "campus/parcels/ParcelSearchViewController.h"
#include "core/BusyOverlay.h"
#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "ui/bars/SearchBarButton.h"

ParcelListViewController::ParcelListViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
}

ParcelListViewController::~ParcelListViewController() = default;

void ParcelListViewController::viewDidLoad() {
    setTitle("快遞信息");
    navigationItem().setRightBarButtonItem(
        SearchBarButton::make(hv::guarded(this, [this](hv::BarButtonItem&) { search(); })));

    ListModel::Options o{.path = kListPath,
                         .rowsKey = "expressInfos",
                         .emptyText = kEmptyText,
                         .emptyRowHeight = 44,
                         .layout = ListModel::Layout::SectionPerRecord};
    // A page asked for without network (more rows, the cover's button) covers the list.
    o.paging.coversOffline = true;
    list_ = RecordList<Parcel>::paged(*this, std::move(o));
    list_->paging().adjustRequest = [](ServerRequest& request) { request.busy(BusyOverlay::kQueryText); };
    list_->cell = [](hv::TableView& table, const Parcel& parcel) {
        auto cell = ParcelCell::parcelCellWithTableView(table);
        cell->setParcel(parcel);
        return cell;
    };
    list_->height = [](const Parcel&) { return ParcelCell::kHeight; };
    list_->onSelect(this, &ParcelListViewController::openDetail);
}

void ParcelListViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Back from a detail or the search the list starts again from page 1; without
    // network the rows shown stay and the person is told.
    list_->paging().beginRefreshing();
}

void ParcelListViewController::viewDidAppear(bool) {
    if (msgId_.empty()) return;
    // The message's parcel opens once: the id is spent as soon as it is asked for.
    const std::string condition = std::move(msgId_);
    msgId_.clear();
    ServerRequest::post(kOnePath)
        .params(hv::Json{{"condition", condition}})
        .loginOnExpiry()
        .send(this, &ParcelListViewController::parcelArrived)
        .orElse(&ParcelListViewController::parcelFailed);
}

void ParcelListViewController::parcelArrived(const hv::Json& answer) {
    const hv::Json* found = hv::jsonFind(answer, "expressInfo");
    if (!found || !found->is_object()) return;
    openDetail(hv::recordFromJson<Parcel>(*found));
}

void ParcelListViewController::parcelFailed(const hv::HttpError& error) {
    ErrorMessage::showError(error, true, this);
    if (auto header = hv::RefreshHeader::of(*tableView())) header->endRefreshing();
}

void ParcelListViewController::openDetail(const Parcel& parcel) {
    ParcelDetailViewController::open(*this, detailsCon_, parcel);
}

void ParcelListViewController::search() {
    // A new search screen each time: the search starts afresh.
    Navigator::push(*this, ParcelSearchViewController::kStoryboard, ParcelSearchViewController::kIdentifier);
}
