/*
 * Lists dormitory stays in sections, loading them from the server through a record list.
 * viewDidLoad creates the list and its callbacks, and each viewWillAppear refreshes it, so
 * viewDidLoad has to come first: list_ is null until then.
 */
#include "attendance/dorm/RoomTableViewController.h"

#include "attendance/dorm/RoomDetailCell.h"
#include "core/BusyOverlay.h"
#include "core/ServerDate.h"

RoomTableViewController::RoomTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("住宿信息");
}

RoomTableViewController::~RoomTableViewController() = default;

void RoomTableViewController::viewDidLoad() {
    list_ = RecordList<Dormitory>::sections(*this, {.path = kPath,
                                            .rowsKey = "dormitories",
                                            .emptyText = "暫無入住信息",
                                            .emptyRowHeight = 80,
                                            .busyText = BusyOverlay::kQueryText});
    list_->title = &RoomTableViewController::stayTitle;
    list_->cell = [](hv::TableView& table, const Dormitory& stay) {
        auto cell = RoomDetailCell::RoomCellWithTableView(table);
        cell->setDormitory(stay);
        cell->setUserInteractionEnabled(false);
        return cell;
    };
    // The seven rows of RoomDetailCell end at 236, so a row added there needs a larger height
    // here.
    list_->height = [](const Dormitory&) { return 247.0; };
}

void RoomTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryData();
}

void RoomTableViewController::queryData() { list_->refresh(); }

std::string RoomTableViewController::stayTitle(const Dormitory& stay) {
    if (stay.reasonType != "1") return {};
    // A running stay carries today as its out date, which would read like a departure, so the word
    // for "now" replaces it.
    std::string end = RoomDetailCell::isRunning(stay) ? "現在" : ServerDate(stay.outDate).dayTitle();
    return "入住日期：" + ServerDate(stay.inDate).dayTitle() + "--" + end;
}

std::optional<double> RoomTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    // The first header is 10 taller than the ones between stays.
    return section == 0 ? 35 : 25;
}
