#include "matchmaking/messages/MeetingMsgViewController.h"

#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/messages/MeetingMsgCell.h"
#include "matchmaking/messages/MeetingMsgDetailTableViewController.h"
#include "matchmaking/messages/MeetingRequestItem.h"
#include "matchmaking/messages/MeetingRequestTexts.h"
#include "matchmaking/records/OwnProfileId.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/lists/RecordList.h"

namespace {
constexpr double kSegmentHeight = 35;

// One list of requests of kind `Record`, received or sent, in its own table.
template <class Record>
std::shared_ptr<ListModel> requestList(MeetingMsgViewController& screen, const std::shared_ptr<hv::TableView>& table,
                                       long long direction) {
    const bool hand = std::is_same_v<Record, DatingFollower>;
    ListModel::Options options{.path = hand ? MeetingBoard::kMatchListPath : MeetingBoard::kSecretListPath,
                               .rowsKey = hand ? "datFollowerList" : "datAuthorityList",
                               .emptyText = MeetingRequestTexts::kEmptyList,
                               .emptyRowHeight = hv::Screen::mainSize().height};
    options.paging.noNetworkMessage = "無可用的網絡連結！";
    options.paging.trailingParams = hv::Json{{"type", direction == MeetingRequestItem::kReceived ? "1" : "2"}};
    auto list = RecordList<Record, MeetingRequestItem>::paged(
        ListModel::Host{table, screen.weak_from_this(), {}, {}}, std::move(options));
    list->toRow = [direction](Record&& record) { return MeetingRequestItem::of(std::move(record), direction); };
    list->params = [] {
        auto user = User::stored().value_or(User{});
        hv::Json body = hv::Json::object();
        if (auto id = OwnProfileId::forEmployee(user.userNo)) body["datingMemberId"] = *id;
        body["empNo"] = user.userNo;
        return body;
    };
    list->height = [](const MeetingRequestItem&) { return std::optional<double>(MeetingMsgCell::kHeight); };
    std::weak_ptr<ListModel> weakList = list;
    std::weak_ptr<hv::ViewController> host = screen.weak_from_this();
    list->cell = [weakList, host, direction](hv::TableView& t, MeetingRequestItem& item) -> hv::TableViewCellPtr {
        auto cell = MeetingMsgCell::meetingMsgCellWithTableView(t);
        cell->host = host;
        cell->solvedNeedToRefresh = nullptr;
        // An answer from a row loads the received list again from its first page.
        if (direction == MeetingRequestItem::kReceived)
            cell->solvedNeedToRefresh = [weakList] {
                if (auto l = weakList.lock()) l->refresh();
            };
        cell->setItem(item);
        return cell;
    };
    // The received list does not scroll while it shows only its empty row.
    if (direction == MeetingRequestItem::kReceived)
        list->changed = [weakList, weakTable = std::weak_ptr<hv::TableView>(table)] {
            auto l = weakList.lock();
            if (auto t = weakTable.lock(); l && t) t->setScrollEnabled(!l->empty());
        };
    list->onSelect(&screen, &MeetingMsgViewController::pushToView);
    return list;
}
}  // namespace

MeetingMsgViewController::MeetingMsgViewController() { setHidesBottomBarWhenPushed(true); }
MeetingMsgViewController::~MeetingMsgViewController() = default;

void MeetingMsgViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    view()->setBackgroundColor(hv::Color::white());
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    segCtr = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"待處理", "已請求"});
    segCtr->setFrame(hv::Rect(0, 0, W, kSegmentHeight));
    segCtr->setSelectedSegmentIndex(0);
    segCtr->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { segCtrValueChange(); }));
    view()->addSubview(segCtr);

    const double height = H - kSegmentHeight + 1;
    scrollView = std::make_shared<hv::ScrollView>(hv::Rect(0, kSegmentHeight + 1, W, height));
    scrollView->setPagingEnabled(true);
    scrollView->setBounces(false);
    scrollView->setContentInset(hv::EdgeInsets{});
    scrollView->setContentSize(hv::Size{2 * W, 0});
    scrollView->setScrollDelegate(std::static_pointer_cast<hv::ScrollViewDelegate>(hv::sharedFrom(this)));
    view()->addSubview(scrollView);
    meetingPendingTV = std::make_shared<hv::TableView>(hv::Rect(0, 0, W, height), hv::TableView::Style::Plain);
    meetingSentTV = std::make_shared<hv::TableView>(hv::Rect(W, 0, W, height), hv::TableView::Style::Plain);
    scrollView->addSubview(meetingPendingTV);
    scrollView->addSubview(meetingSentTV);
}

void MeetingMsgViewController::makeLists() {
    // The kind is the opener's and never changes while the screen lives.
    if (pending_) return;
    if (type == MeetingRequestItem::kSecret) {
        pending_ = requestList<DatingAuthority>(*this, meetingPendingTV, MeetingRequestItem::kReceived);
        sent_ = requestList<DatingAuthority>(*this, meetingSentTV, MeetingRequestItem::kSent);
    } else {
        pending_ = requestList<DatingFollower>(*this, meetingPendingTV, MeetingRequestItem::kReceived);
        sent_ = requestList<DatingFollower>(*this, meetingSentTV, MeetingRequestItem::kSent);
    }
}

void MeetingMsgViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    if (type == MeetingRequestItem::kHand) setTitle("牽手");
    if (type == MeetingRequestItem::kSecret) setTitle("私密");
    makeLists();
    // The lists are asked for with one's own member id: without one stored, it is
    // looked up first, as the module's entry does.
    if (OwnProfileId::loggedInHasProfile()) return reloadBoth();
    OwnProfileId::lookup().needsNetwork("無可用的網絡連結！").loginOnExpiry().send(
        this, &MeetingMsgViewController::ownMemberArrived);
}

void MeetingMsgViewController::ownMemberArrived(const hv::Json& answer) {
    if (OwnProfileId::keepFrom(answer)) return reloadBoth();
    // Without a profile there is nothing to list.
    pending_->clear();
    sent_->clear();
}

void MeetingMsgViewController::reloadBoth() {
    pending_->refresh();
    sent_->refresh();
}

void MeetingMsgViewController::segCtrValueChange() {
    scrollView->setContentOffset(hv::Point{segCtr->selectedSegmentIndex() * scrollView->bounds().width(), 0}, false);
}

void MeetingMsgViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    if (&scroll != scrollView.get() || !pending_) return;
    const double width = scrollView->bounds().width();
    if (width <= 0) return;
    // Only a page reached completely counts.
    const double page = scroll.contentOffset().x / width;
    if (page == 0) {
        segCtr->setSelectedSegmentIndex(0);
        if (OwnProfileId::loggedInHasProfile()) pending_->refresh();
    } else if (page == 1) {
        segCtr->setSelectedSegmentIndex(1);
        if (OwnProfileId::loggedInHasProfile()) sent_->refresh();
    }
}

void MeetingMsgViewController::pushToView(const MeetingRequestItem& item) {
    Navigator::push<MeetingMsgDetailTableViewController>(*this, MeetingBoard::kStoryboard, MeetingBoard::kMessageDetail,
                                                         [&](MeetingMsgDetailTableViewController& detail) {
                                                             detail.setItem(item);
                                                         });
}
