#pragma once
#include <memory>

#include "matchmaking/member/DatingMemberHeight.h"
#include "matchmaking/member/MeetingPerInfoCell.h"
#include "platform/ui/TableViewController.h"

namespace hv {
struct HttpError;
}

// 我的: one's own member as one large card, fetched at every showing; its button opens
// the profile editor (on a new profile of the user when there is none yet).
class MeetingMineTableViewController : public hv::TableViewController, public MeetingPerInfoCellDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void queryMemberByEmpNo();
    void changeInfoBtnClickOfCell() override;

    const DatingMember& shownMember() const { return datingMemberHeight_.datingMember(); }
    bool hasProfile() const { return hasProfile_; }

    // hv::TableViewDataSource / Delegate
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 1; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void memberArrived(const hv::Json& answer);

    DatingMemberHeight datingMemberHeight_;
    bool hasProfile_ = false;
};
