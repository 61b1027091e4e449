/*
 * Shows the employee's own member as a one-row table and leads on to the editor. Each appearance
 * sends a lookup, whose answer replaces the held member and reloads the table; the cell is then
 * built from that member. The cell's button comes back here as a delegate call, which opens the
 * editor on a copy.
 */
#include "matchmaking/profile/MeetingMineTableViewController.h"

#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/profile/MeetingMineDetailInfoTableViewController.h"
#include "matchmaking/records/OwnProfileId.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

void MeetingMineTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("我的");
    tableView()->setAllowsSelection(false);
}

// Asking again at each showing lets the card pick up edits saved in the editor once the user
// returns.
void MeetingMineTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryMemberByEmpNo();
}

void MeetingMineTableViewController::queryMemberByEmpNo() {
    // The ranking keeps the stored profile id; this page only shows the member.
    OwnProfileId::lookup()
        .busy("加載中，請稍候。。。")
        .loginOnExpiry()
        .send(this, &MeetingMineTableViewController::memberArrived);
}

// An answer whose "datingMember" is missing or not an object leaves a default member, so
// hasProfile_ turns false and the earlier card is replaced by a blank one.
void MeetingMineTableViewController::memberArrived(const hv::Json& answer) {
    DatingMember member;
    const hv::Json* found = hv::jsonFind(answer, "datingMember");
    if (found && found->is_object()) member = hv::recordFromJson<DatingMember>(*found);
    hasProfile_ = member.datingMemberId.has_value();
    datingMemberHeight_ = DatingMemberHeight{};
    datingMemberHeight_.setDatingMember(member);
    tableView()->reloadData();
}

hv::TableViewCellPtr MeetingMineTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    auto cell = MeetingPerInfoCell::meetingPerInfoCellWithTableView(table);
    // The delegate is weak so that the cell doesn't keep its controller alive; the cast is needed
    // because shared_from_this() yields a base type.
    cell->setDelegate(std::weak_ptr<MeetingPerInfoCellDelegate>(
        std::dynamic_pointer_cast<MeetingMineTableViewController>(shared_from_this())));
    cell->isNoDetailVc = true;
    cell->setDatingMember(std::make_shared<DatingMember>(datingMemberHeight_.datingMember()));
    return cell;
}

std::optional<double> MeetingMineTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return MeetingPerInfoCell::heightFor(hv::Screen::mainSize().width);
}

// The HR data is filled in only when both the id and the employee number are missing, so a number
// sent by the server is kept. With no stored user the editor opens on the member as it is.
void MeetingMineTableViewController::changeInfoBtnClickOfCell() {
    DatingMember member = datingMemberHeight_.datingMember();
    // Without a profile the editor starts a new one for the logged-in employee, with the
    // HR data the server's answer would have carried.
    if (!member.datingMemberId && member.empNo.empty())
        if (auto user = User::stored()) {
            member.empNo = user->userNo;
            member.empName = user->userName;
            member.sex = user->empSex;
            member.mobilePhone = user->mobilePhone;
        }
    MeetingMineDetailInfoTableViewController::open(*this, member);
}
