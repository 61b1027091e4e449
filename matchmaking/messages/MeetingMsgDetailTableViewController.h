#pragma once
#include <memory>
#include <string>

#include "matchmaking/member/MeetingPerInfoCell.h"
#include "matchmaking/messages/MeetingRequestItem.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"

struct DatingMember;
namespace hv {
class Button;
struct HttpError;
}  // namespace hv

// One request: the other person's head row (its picture opens their page) and the
// request's state on the accept and refuse buttons; the requested member answers a
// waiting request here. The other person is loaded again at every showing.
class MeetingMsgDetailTableViewController : public hv::TableViewController, public MeetingPerInfoCellDelegate {
public:
    MeetingMsgDetailTableViewController();
    void setItem(MeetingRequestItem item) { item_ = std::move(item); }
    const MeetingRequestItem& item() const { return item_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void queryMemberByEmpNo();
    void acceptBtnClick();
    void refuseBtnClick();
    void btnChangeState(const std::string& state);
    void imgViewTap() override;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    std::shared_ptr<DatingMember> datingMember;
    std::shared_ptr<MeetingPerInfoCell> meetingCell;
    std::shared_ptr<hv::Button> acceptBtn, refuseBtn;

private:
    void memberArrived(const hv::Json& answer);
    void memberFailed(const hv::HttpError& error);
    void answer(const std::string& state);
    void showState();

    MeetingRequestItem item_;
    bool pictureOpens_ = true;
    hv::TableViewCellPtr acceptCell_, refuseCell_;
};
