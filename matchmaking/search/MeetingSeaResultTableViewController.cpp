/*
 * Shows the members found by a search as a paged list. The conditions are copied into the screen
 * as it is pushed, become request parameters when the view loads, and are not read again after
 * that, so they must be set before loading. Each appearance empties the list and asks for it anew,
 * also on the way back from a member's page.
 */
#include "matchmaking/search/MeetingSeaResultTableViewController.h"

#include "core/Navigator.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/entry/MeetingRankingCell.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "platform/ui/Screen.h"

MeetingSeaResultTableViewController::MeetingSeaResultTableViewController() { setHidesBottomBarWhenPushed(true); }

void MeetingSeaResultTableViewController::open(hv::ViewController& from, const MemberSearchConditions& conditions) {
    Navigator::push<MeetingSeaResultTableViewController>(
        from, MeetingBoard::kStoryboard, MeetingBoard::kSearchResults,
        [&](MeetingSeaResultTableViewController& results) { results.conditions = conditions; });
}

void MeetingSeaResultTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("搜索結果");
    // The row with the empty text is as high as the screen, so it fills the view when nothing was
    // found.
    ListModel::Options o{.path = MeetingBoard::kSearchPath,
                         .rowsKey = "datMemberList",
                         .emptyText = "暫無所查數據",
                         .emptyRowHeight = hv::Screen::mainSize().height};
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.busyText = "查詢中，請稍候。。。";
    // The conditions stay as the search handed them while the screen lives.
    o.paging.extraParams = conditions.params();
    // The options are moved into the list, so every setting has to be made above this line.
    list_ = RecordList<DatingMember>::paged(*this, std::move(o));
    list_->cell = [](hv::TableView& table, const DatingMember& member) {
        auto cell = MeetingRankingCell::meetingRankingCellWithTableView(table);
        // The cell is shared with the ranking; here it shows the zan count and hides the rank
        // number.
        cell->setShowZanNum(true);
        cell->setHiddenRankNum(true);
        cell->setDatingMember(member);
        return cell;
    };
    list_->height = [](const DatingMember&) { return std::optional<double>(MeetingRankingCell::kHeight); };
    // Scrolling is off while the list is empty and comes back with the first rows.
    list_->changed = [this] { tableView()->setScrollEnabled(!list_->empty()); };
    list_->onSelect(this, &MeetingSeaResultTableViewController::openMember);
}

void MeetingSeaResultTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Clearing first keeps the rows of the earlier showing from standing there while the new
    // answer is awaited.
    list_->clear();
    list_->refresh();
}

void MeetingSeaResultTableViewController::openMember(const DatingMember& member) {
    MeetingVIPInfoTableViewController::open(*this, member.empNo, nullptr);
}
