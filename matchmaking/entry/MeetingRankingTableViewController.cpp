/*
 * Shows two short rankings, women in section 0 and men in section 1, and reloads them each time
 * the screen appears. The refresh header drives the loading: starting it leads to headerRereshing,
 * which posts the request, and the answer or the failure stops it again. The employee's own
 * profile id is looked up separately on each appearance, and the rankings don't wait for it.
 */
#include "matchmaking/entry/MeetingRankingTableViewController.h"

#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/entry/MeetingRankingCell.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "matchmaking/records/OwnProfileId.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "ui/lists/PagedList.h"

MeetingRankingTableViewController::MeetingRankingTableViewController() { setTitle("緣來GO"); }

void MeetingRankingTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setRowHeight(MeetingRankingCell::kHeight);
    navigationItem().setRightBarButtonItem(std::make_shared<hv::BarButtonItem>(
        "進入主頁", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { rightItemClick(); })));
    // Attached before the first appearance, since viewWillAppear starts the header and finds
    // nothing to start without it.
    PagedList::attachHeader(tableView(), hv::guarded(this, [this] { headerRereshing(); }));
}

void MeetingRankingTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryMemberByEmpNo();
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
}

void MeetingRankingTableViewController::viewWillDisappear(bool animated) {
    hv::TableViewController::viewWillDisappear(animated);
    // The header is stopped on leaving, even if the answer is still to come; the next appearance
    // starts it again.
    endRefreshing();
}

void MeetingRankingTableViewController::viewDidDisappear(bool animated) {
    hv::TableViewController::viewDidDisappear(animated);
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
    setHidesBottomBarWhenPushed(true);
}


// Does nothing when the table has no header, so the callers need no check of their own.
void MeetingRankingTableViewController::endRefreshing() {
    if (auto header = hv::RefreshHeader::of(*tableView())) header->endRefreshing();
}

// Only an answer is handled here; this screen reports no failure of the lookup, as the rankings
// can be shown without the id.
void MeetingRankingTableViewController::queryMemberByEmpNo() {
    OwnProfileId::lookup()
        .loginOnExpiry()
        .send(this, &MeetingRankingTableViewController::ownMemberArrived);
}

void MeetingRankingTableViewController::ownMemberArrived(const hv::Json& answer) {
    // Kept with the employee it belongs to: another employee on this phone has none.
    OwnProfileId::keepFrom(answer);
}

void MeetingRankingTableViewController::headerRereshing() {
    auto reply = ServerRequest::post(MeetingBoard::kTop5Path)
                     .needsNetwork("無可用的網絡連結！")
                     .loginOnExpiry()
                     .send(this, &MeetingRankingTableViewController::top5Arrived);
    reply.orElse(&MeetingRankingTableViewController::top5Failed);
    // When nothing was sent, as without a network, no answer will come to stop the header, so it
    // is stopped here.
    if (!reply.sent()) endRefreshing();
}

// Starts the header and leaves the request to its handler, so that loading from code and pulling
// by hand take the same path.
void MeetingRankingTableViewController::queryTop5() {
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
}

void MeetingRankingTableViewController::top5Arrived(const hv::Json& answer) {
    // Both lists are replaced before the table reloads, because the row counts and cells are read
    // straight from them.
    datMemberBoyList = hv::recordsAt<DatingMember>(answer, "datMemberBoyList");
    datMemberGirlList = hv::recordsAt<DatingMember>(answer, "datMemberGirlList");
    endRefreshing();
    tableView()->reloadData();
}

void MeetingRankingTableViewController::top5Failed(const hv::HttpError& error) {
    // The lists are left alone, so the last rankings stay on screen under the error.
    endRefreshing();
    ErrorMessage::showError(error, true, this);
}

// Every section other than 0 gives the men's list, so callers must keep to 0 and 1. The reference
// is to the field itself, whose records are replaced by the next answer.
const std::vector<DatingMember>& MeetingRankingTableViewController::listOf(std::size_t section) const {
    return section == 0 ? datMemberGirlList : datMemberBoyList;
}

std::size_t MeetingRankingTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // The bound matters because listOf would give the men's list for section 2 as well.
    return section < 2 ? listOf(section).size() : 0;
}

// The order of the titles must match listOf, or the members would stand under the wrong heading.
std::string MeetingRankingTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? "女神TOP5" : "男神TOP5";
}

std::optional<double> MeetingRankingTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return MeetingRankingCell::kHeight;
}

hv::TableViewCellPtr MeetingRankingTableViewController::cellForRowAtIndexPath(hv::TableView& table,
                                                                              hv::IndexPath path) {
    auto cell = MeetingRankingCell::meetingRankingCellWithTableView(table);
    // Rows count from 0 and ranks from 1, and each section starts again: the first man is also
    // number 1.
    cell->setRankNum((long long)path.row + 1);
    // Has to follow the factory call, which hides the like count.
    cell->setShowZanNum(true);
    cell->setDatingMember(listOf(path.section)[path.row]);
    return cell;
}

void MeetingRankingTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    const DatingMember& member = listOf(path.section)[path.row];
    // Only the employee number is handed over, with no record, so nothing done on the member's
    // page is written into these lists; the next refresh brings the new figures.
    MeetingVIPInfoTableViewController::open(*this, member.empNo, nullptr);
}

void MeetingRankingTableViewController::rightItemClick() {
    // The navigation bar is touched only when the push succeeded, and it is shown without
    // animation.
    if (Navigator::push(*this, MeetingBoard::kStoryboard, MeetingBoard::kTabBar))
        if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}
