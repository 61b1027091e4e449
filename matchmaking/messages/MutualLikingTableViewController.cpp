/*
 * Sets up a paged list of mutual likes and leaves the paging, the rows and the empty text to
 * RecordList. viewDidLoad builds the list and its callbacks; viewWillAppear then asks for fresh
 * data, so the list must exist by then.
 */
#include "matchmaking/messages/MutualLikingTableViewController.h"

#include "matchmaking/MeetingBoard.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "matchmaking/messages/MutualLikingCell.h"
#include "platform/ui/Screen.h"

MutualLikingTableViewController::MutualLikingTableViewController() { setHidesBottomBarWhenPushed(true); }

void MutualLikingTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("互相喜歡");
    // The empty row is as tall as the screen, so its text has the whole view to itself.
    ListModel::Options o{.path = MeetingBoard::kInterestListPath,
                         .rowsKey = "datInterestList",
                         .emptyText = "暫無數據",
                         .emptyRowHeight = hv::Screen::mainSize().height};
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    // The options are moved into the list, so they must be complete before this call.
    list_ = RecordList<DatingInterest>::paged(*this, std::move(o));
    list_->cell = [](hv::TableView& table, const DatingInterest& interest) {
        auto cell = MutualLikingCell::MutualLikingCellWithTableView(table);
        cell->setDatingInterest(interest);
        return cell;
    };
    list_->height = [](const DatingInterest&) { return std::optional<double>(MutualLikingCell::kHeight); };
    // Without records there is nothing to scroll to, so scrolling stays off until some arrive.
    list_->changed = [this] { tableView()->setScrollEnabled(!list_->empty()); };
    list_->onSelect(this, &MutualLikingTableViewController::openMember);
}

void MutualLikingTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    list_->refresh();
}

void MutualLikingTableViewController::openMember(const DatingInterest& interest) {
    MeetingVIPInfoTableViewController::open(*this, interest.empNo, nullptr);
}
