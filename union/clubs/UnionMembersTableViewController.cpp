/*
 * Shows a group's members through a RecordList, which is set up in viewDidLoad with the request,
 * the row builder and a callback for the answer. Each viewWillAppear then tells that list to
 * appear, so the list must exist by then. The group's number goes into the request and its name
 * into the header, and both should be set before the view loads.
 */
#include "union/clubs/UnionMembersTableViewController.h"

#include "platform/foundation/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "union/clubs/MemberIdentifierCell.h"

UnionMembersTableViewController::UnionMembersTableViewController()
    : hv::TableViewController(hv::TableView::Style::Plain) {}

void UnionMembersTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("小組成員");
    auto head = std::make_shared<hv::View>(hv::Rect(0, 0, hv::Screen::mainSize().width, 50));
    header_ = std::make_shared<hv::Label>();
    header_->setFrame(hv::Rect(15, 10, hv::Screen::mainSize().width - 30, 30));
    head->addSubview(header_);
    tableView()->setTableHeaderView(head);
    // Gives the header its text before the first answer: the group's name with a count of 0.
    showCount(0);
    list_ = RecordList<UnionMember>::whole(*this, {.path = kPath,
                                                   .rowsKey = "members",
                                                   .get = true,
                                                   .busyText = "數據加載中,請稍後...",
                                                   .coversOffline = false});
    // Reads groupNo_ when the list calls it, not when the list is made.
    list_->params = [this] { return hv::Json{{"groupNo", groupNo_}}; };
    list_->cell = [](hv::TableView& table, UnionMember& member) {
        auto cell = MemberIdentifierCell::cellWithTableView(table);
        cell->fill(member);
        return cell;
    };
    // The count is the size of the rows handed over here, not a total sent by the server.
    list_->arrived = [this](std::vector<UnionMember>& members, bool) { showCount(members.size()); };
}

void UnionMembersTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    list_->appear();
}

void UnionMembersTableViewController::showCount(std::size_t members) {
    header_->setText(hv::format("%@(共%zi人)", groupNam_, members));
}
