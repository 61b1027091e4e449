/*
 * Looks up one member by the number in the search bar and shows the result on a card that stays
 * hidden until there is something to show. The search button posts the query; the answer fills and
 * reveals the card, and a failed request hides it. searchBarText carries the number across a visit
 * to the member's page: pushToDetail fills it, and viewDidAppear consumes it to repeat the query.
 */
#include "matchmaking/together/TogetherViewController.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {
constexpr double kSearchBarHeight = 44;
}  // namespace

TogetherViewController::TogetherViewController() { setTitle("牽手"); }

void TogetherViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    view()->setBackgroundColor(hv::Color::rgb(240, 240, 240));
    const double SW = hv::Screen::mainSize().width, SH = hv::Screen::mainSize().height;
    // The bar shows its cancel button, "取消", while the number is being typed.
    searchBar = hv::SearchBar::make(hv::Rect(0, 0, SW, kSearchBarHeight));
    searchBar->setPlaceholder("請輸入工號");
    searchBar->setCancelTitle("取消", 14);
    searchBar->setDelegate(std::static_pointer_cast<hv::SearchBarDelegate>(hv::sharedFrom(this)));
    view()->addSubview(searchBar);

    // The scroll area begins right under the 44-point bar. The card inside it is inset by 12 on
    // both sides, hence its width of SW - 24.
    scrollView = std::make_shared<hv::ScrollView>(hv::Rect(0, kSearchBarHeight, SW, SH - 168));
    scrollView->setBackgroundColor(hv::Color::clear());
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(scrollView);
    infoView = std::make_shared<EncounterPerInfoView>(hv::Rect(12, 8, SW - 24, SH - 168));
    infoView->setBackgroundColor(hv::Color::clear());
    infoView->setBtnStateType(1);
    infoView->setDelegate(std::static_pointer_cast<EncounterPerInfoViewDelegate>(hv::sharedFrom(this)));
    infoView->setTogether(true);
    infoView->setHidden(true);
    scrollView->addSubview(infoView);
}

void TogetherViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    view()->endEditing(true);
}

void TogetherViewController::viewWillDisappear(bool animated) {
    hv::ViewController::viewWillDisappear(animated);
    view()->endEditing(true);
}

void TogetherViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    // Non-empty only after pushToDetail, which makes it the mark for a return from the member's
    // page. If the bar was empty at that moment, the return counts as an ordinary appearance.
    if (!searchBarText.empty()) {
        // Back from the member's page: the same number again, for a fresh state.
        infoView->setHidden(false);
        // The text has to be back in the bar before the query, which reads the number from there.
        // Clearing the saved copy lets the next appearance start empty.
        searchBar->setText(searchBarText);
        searchBarText.clear();
        queryMemberByEmpNo();
        return;
    }
    infoView->setHidden(true);
    searchBar->setText("");
}

// Sends whatever the bar holds, including an empty text; nothing is checked here before the
// request goes out.
void TogetherViewController::queryMemberByEmpNo() {
    ServerRequest::post(MeetingBoard::kMemberPath)
        .params(hv::Json{{"empNo", searchBar->text()}})
        .send(this, &TogetherViewController::memberArrived)
        .orElse(&TogetherViewController::memberFailed);
}

void TogetherViewController::memberArrived(const hv::Json& answer) {
    // A missing or non-object "datingMember" becomes a default record, so it takes the same path
    // as a member without an id.
    const hv::Json* found = hv::jsonFind(answer, "datingMember");
    auto member = std::make_shared<DatingMember>(
        found && found->is_object() ? hv::recordFromJson<DatingMember>(*found) : DatingMember{});
    if (!member->datingMemberId) {
        // The card keeps what it showed.
        MixUtil::showError(kNoProfile);
        return;
    }
    infoView->setHidden(false);
    infoView->setDatingMember(member);
    auto user = User::stored().value_or(User{});
    // The card's current state goes in along with the member and the stored user. When no user is
    // stored, a default User stands in.
    infoView->setBtnStateType(EncounterPerInfoView::derivedState(*member, user, infoView->btnStateType()));
}

void TogetherViewController::memberFailed(const hv::HttpError& error) {
    infoView->setHidden(true);
    ErrorMessage::showError(error, true, this);
}

void TogetherViewController::pushToDetail(const std::string& empNo, const std::shared_ptr<DatingMember>&) {
    // Has to be saved before the page opens, since viewDidAppear decides by it on the way back.
    searchBarText = searchBar->text();
    MeetingVIPInfoTableViewController::open(*this, empNo, nullptr);
}

void TogetherViewController::searchBarTextDidEndEditing(hv::SearchBar& bar) { bar.resignFirstResponder(); }

void TogetherViewController::searchBarSearchButtonClicked(hv::SearchBar&) {
    view()->endEditing(true);
    queryMemberByEmpNo();
}

// Clears only the typed number; a card already on screen stays as it is.
void TogetherViewController::searchBarCancelButtonClicked(hv::SearchBar& bar) {
    view()->endEditing(true);
    bar.setText("");
}
