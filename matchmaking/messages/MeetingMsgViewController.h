#pragma once
#include <memory>

#include "platform/foundation/Json.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

class FlatSegmentedControl;
class ListModel;
struct MeetingRequestItem;
namespace hv {
class TableView;
}

// The requests of one kind (`type` 1 hand-holding, 2 private data): those received
// ("待處理") and those sent ("已請求") side by side, switched by the segment bar or by
// swiping; both lists load again from page 1 each time the screen shows, and a page
// reached loads again. A row opens the request's detail.
class MeetingMsgViewController : public hv::ViewController, public hv::ScrollViewDelegate {
public:
    MeetingMsgViewController();
    ~MeetingMsgViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void segCtrValueChange();
    void scrollViewDidScroll(hv::ScrollView& scroll) override;
    void pushToView(const MeetingRequestItem& item);

    long long type = 1;
    std::shared_ptr<FlatSegmentedControl> segCtr;
    std::shared_ptr<hv::ScrollView> scrollView;
    std::shared_ptr<hv::TableView> meetingPendingTV, meetingSentTV;
    ListModel& pendingList() { return *pending_; }
    ListModel& sentList() { return *sent_; }

private:
    void makeLists();
    void reloadBoth();
    void ownMemberArrived(const hv::Json& answer);

    std::shared_ptr<ListModel> pending_, sent_;
};
