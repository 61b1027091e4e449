#include "attendance/dorm/RoomTableViewController.h"

#include "core/BusyOverlay.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "ui/placeholders/OfflineCover.h"
#include "attendance/dorm/RoomDetailCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Label.h"
#include "ui/placeholders/NoDataCell.h"

RoomTableViewController::RoomTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("住宿信息");
}

RoomTableViewController::~RoomTableViewController() = default;

void RoomTableViewController::viewDidLoad() {
    roomArray_.clear();
    netView_ = std::make_unique<OfflineCover>(view(), hv::guarded(this, [this] { queryData(); }));
}

void RoomTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryData();
}

void RoomTableViewController::queryData() {
    ServerRequest::post(kPath)
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(*netView_)
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) {
            roomArray_ = hv::recordsAt<Dormitory>(answer, "dormitories");
            tableView()->reloadData();
        });
}

std::string RoomTableViewController::stayTitle(const Dormitory& stay) {
    if (stay.reasonType != "1") return {};
    std::string end = RoomDetailCell::isRunning(stay) ? "現在" : ServerDate(stay.outDate).dayTitle();
    return "入住日期：" + ServerDate(stay.inDate).dayTitle() + "--" + end;
}

std::size_t RoomTableViewController::numberOfSectionsInTableView(hv::TableView&) {
    return roomArray_.empty() ? 1 : roomArray_.size();
}

std::string RoomTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return roomArray_.empty() ? std::string() : stayTitle(roomArray_[section]);
}

std::optional<double> RoomTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? 35 : 25;
}

std::optional<double> RoomTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return roomArray_.empty() ? 80 : 247;
}

hv::TableViewCellPtr RoomTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (roomArray_.empty()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("暫無入住信息");
        return cell;
    }
    auto cell = RoomDetailCell::RoomCellWithTableView(table);
    cell->setDormitory(roomArray_[path.section]);
    cell->setUserInteractionEnabled(false);
    return cell;
}
