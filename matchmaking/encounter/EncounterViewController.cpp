/*
 * Pages through a batch of members with three cards: the middle one is in view at rest, and once a
 * swipe settles the cards are refilled around the new index and the strip jumps back to the
 * middle. Batches come from queryMembers, sent on appearing and after a shake, and the shake flag
 * decides whether membersArrived refills the strip or opens the photo grid. Cards and grid work on
 * the shared records of infoArray, so a change made to a record elsewhere shows once its card is
 * set again.
 */
#include "matchmaking/encounter/EncounterViewController.h"

#include "core/BusyOverlay.h"
#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/encounter/EncounterCollectionView.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

EncounterViewController::EncounterViewController() { setTitle("邂逅"); }

void EncounterViewController::viewDidLoad() {
    const double SW = hv::Screen::mainSize().width, SH = hv::Screen::mainSize().height;
    view()->setBackgroundColor(hv::Color::rgb(240, 240, 240));
    hintLabel = std::make_shared<hv::Label>(hv::Rect(8, 8, SW, 15));
    hintLabel->setFont(hv::Font::systemFontOfSize(13));
    hintLabel->setTextColor(hv::Color::gray());
    hintLabel->setText(kHint);
    view()->addSubview(hintLabel);

    // On a 375-point screen the pages start at 0, 375 and 750, and the cards, 345 wide, at 15, 390
    // and 765.
    scrollView = std::make_shared<hv::ScrollView>(hv::Rect(0, 32, SW, SH - 156));
    scrollView->setContentSize({3 * SW, 0});
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setScrollDelegate(hv::sharedFrom(this));
    view()->addSubview(scrollView);
    auto card = [&](double x) {
        auto c = std::make_shared<EncounterPerInfoView>(hv::Rect(x, 0, SW - 30, SH - 156));
        c->setTogether(false);
        // The link is weak because this controller owns the cards; a strong one back would keep
        // both alive.
        c->setDelegate(std::weak_ptr<EncounterPerInfoViewDelegate>(hv::sharedFrom(this)));
        scrollView->addSubview(c);
        return c;
    };
    leftView = card(15);
    currentView = card(SW + 15);
    rightView = card(2 * SW + 15);

    collection = std::make_shared<EncounterCollectionView>(hv::Rect(0, 0, SW, SH));
    collection->onSelect = hv::guarded(this, [this](std::size_t index) { selectedItemEcounterCV(index); });
}

void EncounterViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Cleared first, so that the batch asked for on appearing goes to the strip and not to the
    // grid.
    shake = false;
    if (pushToDetail_) {
        // Back from the member's page: the same record, with what was done there.
        pushToDetail_ = false;
        if (datingMemberBySent_) currentView->setDatingMember(datingMemberBySent_);
        // Returning here keeps the batch and the strip's position; a new query would replace the
        // members under the card just visited.
        return;
    }
    const std::size_t n = infoArray.size();
    if (n > 0) {
        // Until the new batch arrives the old one is shown from its start; with a single member
        // all three cards show it.
        changeView(*leftView, n - 1);
        changeView(*currentView, 0);
        changeView(*rightView, n > 1 ? 1 : 0);
    }
    scrollView->setContentOffset({scrollView->frame().width(), 0});
    queryMembers();
}

void EncounterViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    // Shake events go to the first responder, so the role is taken while the screen shows and
    // given up in viewWillDisappear.
    becomeFirstResponder();
}

void EncounterViewController::viewWillDisappear(bool animated) {
    hv::ViewController::viewWillDisappear(animated);
    // The grid belongs to this screen: it never stays over the next one.
    collection->hiddenCollectionView();
    endShakeBusy();
    resignFirstResponder();
}

void EncounterViewController::queryMembers() {
    ServerRequest::post(MeetingBoard::kMembersPath)
        .loginOnExpiry()
        .send(this, &EncounterViewController::membersArrived)
        .orElse(&EncounterViewController::membersFailed);
}

void EncounterViewController::membersArrived(const hv::Json& answer) {
    endShakeBusy();
    infoArray.clear();
    for (auto& member : hv::recordsAt<DatingMember>(answer, "datMemberList"))
        infoArray.push_back(std::make_shared<DatingMember>(std::move(member)));
    if (shake) showResultByCollectionView();
    else reloadView();
}

void EncounterViewController::membersFailed(const hv::HttpError& error) {
    endShakeBusy();
    ErrorMessage::showError(error, true, this);
}

// Dropping the ticket twice does no harm, so every way a shake can end calls this without
// checking.
void EncounterViewController::endShakeBusy() { shakeBusy_.reset(); }

// The zero count is handled first because the modulo would divide by zero. Among 5 members, the
// left of 0 is 4 and the left of 3 is 2.
std::size_t EncounterViewController::leftOf(std::size_t index, std::size_t count) {
    if (count == 0) return 0;
    return index == 0 ? count - 1 : (index - 1) % count;
}

std::size_t EncounterViewController::rightOf(std::size_t index, std::size_t count) {
    if (count == 0) return 0;
    return index + 1 >= count ? 0 : (index + 1) % count;
}

// Reads the swipe from where the strip rests: two widths means one member on, zero means one back,
// and the middle leaves the index as it is. With 5 members at index 4, a swipe onwards gives (4 +
// 1) % 5 = 0. The offset must be read before it is set back to the middle at the end, or the swipe
// would be lost. An empty batch leaves the cards with what they showed.
void EncounterViewController::reloadView() {
    const std::size_t n = infoArray.size();
    const double SW = scrollView->frame().width();
    const double offset = scrollView->contentOffset().x;
    if (offset == 2 * SW) currentImageIndex = n == 0 ? 0 : (currentImageIndex + 1) % n;
    else if (offset == 0) currentImageIndex = leftOf(currentImageIndex, n);
    if (n > 0) {
        changeView(*leftView, leftOf(currentImageIndex, n));
        changeView(*currentView, currentImageIndex);
        changeView(*rightView, rightOf(currentImageIndex, n));
    }
    scrollView->setContentOffset({SW, 0});
}

void EncounterViewController::changeView(EncounterPerInfoView& card, std::size_t index) {
    if (infoArray.empty()) return;
    // The index can come from a longer, earlier batch, so it is held to the last member: index 7
    // among 5 members shows member 4.
    card.setDatingMember(infoArray[std::min(index, infoArray.size() - 1)]);
}

void EncounterViewController::scrollViewDidEndDecelerating(hv::ScrollView& scroll) {
    if (&scroll == scrollView.get()) reloadView();
}

void EncounterViewController::pushToDetail(const std::string& empNo, const std::shared_ptr<DatingMember>& member) {
    // Kept so that viewWillAppear can set the same record on the middle card again when the user
    // comes back.
    datingMemberBySent_ = member;
    pushToDetail_ = true;
    MeetingVIPInfoTableViewController::open(*this, empNo, member);
}

void EncounterViewController::motionBegan(Motion motion) {
    if (motion != Motion::Shake) return;
    HV_LOG("开始摇动");
    shakeBusy_ = BusyOverlay::make(kShakeBusy)->begin();
}

void EncounterViewController::motionEnded(Motion motion) {
    if (motion != Motion::Shake) return;
    HV_LOG("結束摇动");
    queryMembers();
    // membersArrived reads this flag when the answer comes; it stays set until the screen next
    // appears.
    shake = true;
}

void EncounterViewController::motionCancelled(Motion motion) {
    if (motion != Motion::Shake) return;
    HV_LOG("取消");
    endShakeBusy();
}

void EncounterViewController::showResultByCollectionView() {
    auto* window = view()->window();
    // Without a window there is nothing to lay the grid over; the batch still stays in infoArray.
    if (!window) return;
    collection->setImgUrlArray(infoArray);
    collection->showIn(*window);
}

// The grid was filled from infoArray, so its index fits there directly. With the strip resting in
// the middle, reloadView keeps this index and puts the chosen member on the middle card.
void EncounterViewController::selectedItemEcounterCV(std::size_t index) {
    currentImageIndex = index;
    reloadView();
}
