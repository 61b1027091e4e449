/*
 * Draws one member as a card with photo, facts and like count, and runs the hand-holding exchange
 * from its buttons. setDatingMember fills the card, derivedState works out a state number from the
 * member's request records, and setBtnStateType turns that number into buttons, layout and a tag.
 * A tap reads the tag back to choose the request, and the reply sets the next state, so the state
 * number drives the whole exchange. Buttons are disabled while a request is under way, and both
 * outcomes have to enable them again or set a new state.
 */
#include "matchmaking/encounter/EncounterPerInfoView.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/messages/MeetingRequestAnswer.h"
#include "matchmaking/records/DatingMember.h"
#include "matchmaking/records/MeetingRequestBody.h"
#include "matchmaking/records/MemberLike.h"
#include "matchmaking/records/MemberLook.h"
#include "matchmaking/records/OwnProfileId.h"
#include "platform/core/Guarded.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/controls/PictureNames.h"

namespace {
// Points kept below the photo. The compact 92 is 8 + 21 + 8 + 18 + 8 + 21 + 8 for name, chips,
// count and margins; the ring row adds 62 + 8 to make 162.
constexpr double kWithRow = 162, kCompact = 92;

std::shared_ptr<hv::Label> chip(hv::Color ground) {
    auto label = std::make_shared<hv::Label>();
    label->setFont(hv::Font::systemFontOfSize(13));
    label->setTextColor(hv::Color::white());
    label->setTextAlignment(hv::TextAlignment::Center);
    label->setBackgroundColor(ground);
    label->setCornerRadius(4);
    label->setClipsToBounds(true);
    return label;
}

// Starts hidden and disabled, so a new card offers no action until setBtnStateType is called. The
// radius of 27 is half the side and makes the button a circle.
std::shared_ptr<hv::Button> roundButton(const char* image) {
    auto button = std::make_shared<hv::Button>();
    button->setFrame(hv::Rect(0, 0, 54, 54));
    button->setBackgroundColor(hv::Color::white());
    button->setCornerRadius(27);
    button->setClipsToBounds(true);
    button->setImage(hv::Image::named(image));
    button->setHidden(true);
    button->setEnabled(false);
    return button;
}

// The 62-point disc lies behind a 54-point button and shows as a 4-point rim around it.
std::shared_ptr<hv::View> ring() {
    auto view = std::make_shared<hv::View>(hv::Rect(0, 0, 62, 62));
    view->setBackgroundColor(hv::Color::rgb(230, 230, 230));
    view->setCornerRadius(31);
    view->setClipsToBounds(true);
    view->setHidden(true);
    return view;
}

// The text is copied into the task, which runs later and so must not depend on the caller's
// pointer.
void postError(const char* text) {
    hv::dispatchMain([message = std::string(text)] { MixUtil::showError(message); });
}
}  // namespace

EncounterPerInfoView::EncounterPerInfoView(hv::Rect frame) : hv::View(frame) {
    const double W = frame.width();
    setCornerRadius(10);
    setClipsToBounds(true);
    setBackgroundColor(hv::Color::white());
    setUserInteractionEnabled(true);
    addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
        [this](hv::GestureRecognizer&) { pushToDetailController(); }));
    imgView = std::make_shared<hv::ImageView>(hv::Rect(0, 0, W, frame.height() - kWithRow));
    imgView->setContentMode(hv::ContentMode::AspectFill);
    imgView->setClipsToBounds(true);
    likeBtn = std::make_shared<hv::Button>();
    likeBtn->setBackgroundColor(hv::Color::rgb(230, 230, 230));
    likeBtn->setCornerRadius(25);
    likeBtn->setClipsToBounds(true);
    likeBtn->setImage(hv::Image::named("heartEmpty"));
    likeBtn->setAccessibilityLabel(PictureNames::heart(false));
    likeBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { likeBtnClick(); });
    nameLabel = std::make_shared<hv::Label>();
    nameLabel->setFont(hv::Font::systemFontOfSize(14));
    baseInfoView = std::make_shared<hv::View>();
    sexLabel = chip(hv::Color::rgb(255, 169, 176));
    ageLabel = chip(hv::Color::rgb(255, 168, 89));
    heightLabel = chip(hv::Color::rgb(255, 84, 89));
    coLabel = chip(hv::Color::rgb(0, 188, 141));
    for (const auto& c : {sexLabel, ageLabel, heightLabel, coLabel}) baseInfoView->addSubview(c);
    zanImageView = std::make_shared<hv::ImageView>();
    zanImageView->setImage(hv::Image::named("link_zanB"));
    zanNumlabel = std::make_shared<hv::Label>();
    zanNumlabel->setFont(hv::Font::systemFontOfSize(14));
    view1 = ring();
    view2 = ring();
    togetherBtn = roundButton("link_together1");
    togetherBtn->setTitleColor(tintColor());
    togetherBtn->addTarget(hv::ControlEvent::TouchUpInside,
                           [this](hv::Control&) { togetherBtnClick(); });
    refuseBtn = roundButton("chaGray");
    refuseBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { refuseBtnClick(); });
    // Later subviews lie on top: the heart has to follow the photo, and the round buttons have to
    // follow their rings.
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{imgView, likeBtn, nameLabel, baseInfoView,
                                                                   zanImageView, zanNumlabel, view1, view2,
                                                                   togetherBtn, refuseBtn})
        addSubview(v);
    // The labels have no frames until this call, and the ring position below is read from the like
    // count. On a 500-point card the count ends at 422, so the rings span 430 to 492.
    becomePreFrame();
    // The rings and buttons sit below the like count of the layout with control row.
    const double ringY = zanNumlabel->frame().maxY() + 8;
    // Two rings leave three equal gaps: with a width of 304 each gap is 60, and the rings start at
    // 60 and 182.
    view1->setFrame(hv::Rect((W - 124) / 3, ringY, 62, 62));
    view2->setFrame(hv::Rect(W - ((W - 124) / 3 + 62), ringY, 62, 62));
    togetherBtn->setFrame(hv::Rect(view1->frame().x() + 4, ringY + 4, 54, 54));
    refuseBtn->setFrame(hv::Rect(view2->frame().x() + 4, ringY + 4, 54, 54));
}

// The delegate is held weakly, so a tap does nothing once it is gone or while no member is set.
void EncounterPerInfoView::pushToDetailController() {
    auto target = delegate_.lock();
    if (target && datingMember_) target->pushToDetail(datingMember_->empNo, datingMember_);
}

// Stacks everything from the photo's lower edge down, so one height decides the whole layout.
// Rings and round buttons are not moved here; their height stays as the constructor set it.
void EncounterPerInfoView::layoutBelowPhoto(double photoHeight) {
    const double W = frame().width();
    imgView->setFrame(hv::Rect(0, 0, W, photoHeight));
    likeBtn->setFrame(hv::Rect(W - 60, photoHeight - 60, 50, 50));
    nameLabel->setFrame(hv::Rect(8, photoHeight + 8, W - 16, 21));
    baseInfoView->setFrame(hv::Rect(8, nameLabel->frame().maxY() + 8, W - 16, 18));
    const double countY = baseInfoView->frame().maxY() + 8;
    zanImageView->setFrame(hv::Rect(8, countY, 21, 21));
    zanNumlabel->setFrame(hv::Rect(32, countY, W - 16, 21));
    // Puts the kept picture back after resizing. While a download is pending this is the default
    // picture, as the loading placeholder is never kept. In the constructor nothing is kept yet.
    if (keptPhoto) imgView->setImage(keptPhoto);
}

// On a 400-point card the photo is 308 points high here and 238 with the ring row.
void EncounterPerInfoView::changeFrame() { layoutBelowPhoto(frame().height() - kCompact); }
void EncounterPerInfoView::becomePreFrame() { layoutBelowPhoto(frame().height() - kWithRow); }

// Keeps the picture for later layout changes. Real photos fill the frame and are cropped; default
// pictures stay centred at their own size.
void EncounterPerInfoView::showPhoto(std::shared_ptr<const hv::Image> image, bool fill) {
    keptPhoto = image;
    imgView->setContentMode(fill ? hv::ContentMode::AspectFill : hv::ContentMode::Center);
    imgView->setImage(image);
}

// Null drops the member but leaves the old texts and picture on the card. The buttons are not
// touched either: their state comes separately through setBtnStateType.
void EncounterPerInfoView::setDatingMember(std::shared_ptr<DatingMember> member) {
    datingMember_ = std::move(member);
    if (!datingMember_) return;
    const DatingMember& m = *datingMember_;
    nameLabel->setText(MemberLook::numberAndName(m));
    // Chips left to right, 4 points apart; a hidden chip takes no room.
    double x = 0;
    // With the age unknown, the sex chip sits at 0, the height chip at 34 + 4 = 38 and the
    // constellation at 38 + 60 + 4 = 102.
    auto place = [&](hv::Label& label, const std::string& text, double width) {
        label.setHidden(text.empty());
        label.setText(text);
        if (text.empty()) return;
        label.setFrame(hv::Rect(x, 0, width, 18));
        x += width + 4;
    };
    place(*sexLabel, MemberLook::sexWord(m.sex), 34);
    sexLabel->setBackgroundColor(m.sex == "0" ? hv::Color::rgb(255, 169, 176) : hv::Color::rgb(53, 195, 193));
    // The age may be missing; it then becomes an empty text, which hides the chip.
    auto years = MemberLook::age(m, hv::Date::now());
    place(*ageLabel, years ? std::to_string(*years) : std::string(), 34);
    place(*heightLabel, MemberLook::heightText(m), 60);
    place(*coLabel, m.constellationName, 60);
    zanNumlabel->setText(MemberLook::likeCount(m));
    likeBtn->setImage(hv::Image::named(m.isLike == "Y" ? "heartRed" : "heartEmpty"));
    likeBtn->setAccessibilityLabel(PictureNames::heart(m.isLike == "Y"));

    // The default picture stands until a picture arrives; with no address at all it
    // shows as it is, not filled.
    const bool hasAddress = !MemberLook::pictureAddresses(m, MemberLook::Size::Full).empty();
    showPhoto(hv::Image::named(MemberLook::defaultPicture(m.sex)), false);
    if (!hasAddress) return;
    imgView->setImage(hv::Image::named(MemberLook::kPlaceholder));
    MemberLook::loadPicture(m, MemberLook::Size::Full,
                            hv::guarded(this, [this, shown = datingMember_](hv::ImagePtr image, const std::string& from) {
                                // The card may have been given another member during the download,
                                // so a picture is taken only if the member it was loaded for is
                                // still shown. An empty source address means the picture is
                                // centred, not filled.
                                if (shown == datingMember_) showPhoto(image, !from.empty());
                            }));
}

// Switches the heart off for a card used in the hand-holding view, and back on with the compact
// layout otherwise. Rings and round buttons are left to setBtnStateType.
void EncounterPerInfoView::setTogether(bool together) {
    together_ = together;
    likeBtn->setHidden(together);
    likeBtn->setEnabled(!together);
    if (together) {
        imgView->setCornerRadius(10);
        imgView->setClipsToBounds(true);
    } else {
        changeFrame();
    }
}

// Works out the button state without changing the card; the caller passes the result to
// setBtnStateType. The order of the tests is the rule: the same sex gives 4 whatever the records
// say, then datMyFollower, the request this viewer can answer, comes before datFollower. With "W"
// in the first and "Y" in the second the result is 3, not 5.
int EncounterPerInfoView::derivedState(const DatingMember& member, const User& viewer, int current) {
    if (member.sameSexAs(viewer)) return 4;
    if (member.datMyFollower) {
        const std::string& s = member.datMyFollower->status;
        if (s == "W") return 3;
        if (s == "Y") return 5;
        if (s == "N") return 6;
        // An unknown status keeps the present state and does not fall through to datFollower.
        return current;
    }
    if (!member.datFollower) return 1;
    const std::string& s = member.datFollower->status;
    if (s == "Y") return 5;
    if (s == "N") return 7;
    if (s == "W") return 2;
    // "X" counts as no request at all, so the viewer may ask again.
    if (s == "X") return 1;
    return current;
}

// Centres the first ring and its button and makes room for the ring row, then lets the state
// adjust that. Cases 3 and 4 depend on this order, since they override the position or the layout
// set first. A number without a case is still stored and laid out, but the buttons keep their look
// and tag.
void EncounterPerInfoView::setBtnStateType(int state) {
    btnStateType_ = state;
    const double W = frame().width();
    view1->setFrame(hv::Rect((W - 62) / 2, view1->frame().y(), 62, 62));
    togetherBtn->setFrame(hv::Rect((W - 54) / 2, view1->frame().y() + 4, 54, 54));
    becomePreFrame();
    // Shows the first button by itself, with a picture or a title. It also enables the button,
    // which ends the lock that a request put on it.
    auto alone = [&](const char* image, const char* title) {
        togetherBtn->setHidden(false);
        togetherBtn->setEnabled(true);
        // A null picture clears the hand-in-hand image left by an earlier state, so that only the
        // title is seen.
        togetherBtn->setImage(image ? hv::Image::named(image) : nullptr);
        togetherBtn->setTitle(title);
        // The hand-in-hand picture asks for holding hands, or, asked, accepts.
        togetherBtn->setAccessibilityLabel(!image ? "" : state == 3 ? "接受牽手" : "請求牽手");
        // togetherBtnClick switches on this tag: state 3 becomes 333. Changing the factor means
        // changing the cases there too.
        togetherBtn->setTag(111 * state);
        view1->setHidden(false);
        view2->setHidden(true);
        refuseBtn->setHidden(true);
        refuseBtn->setEnabled(false);
    };
    switch (state) {
    case 1: alone("link_together1", ""); break;
    case 2: alone(nullptr, "等待中"); break;
    case 3:
        alone("link_together1", "");
        // Two buttons are needed, so the first moves from the centre back to the left third, level
        // with the refuse button on the right.
        view1->setFrame(hv::Rect((W - 124) / 3, view1->frame().y(), 62, 62));
        togetherBtn->setFrame(hv::Rect(view1->frame().x() + 4, view1->frame().y() + 4, 54, 54));
        view2->setHidden(false);
        refuseBtn->setHidden(false);
        refuseBtn->setEnabled(true);
        break;
    case 4:
        // No hand-holding is offered in this state, so the row goes and the photo takes its space.
        for (const auto& b : {togetherBtn, refuseBtn}) {
            b->setHidden(true);
            b->setEnabled(false);
        }
        view1->setHidden(true);
        view2->setHidden(true);
        changeFrame();
        break;
    case 5: alone(nullptr, "分手"); break;
    case 6: alone(nullptr, "已拒絕"); break;
    case 7: alone(nullptr, "被拒絕"); break;
    case 8: alone(nullptr, "已分手"); break;
    default: break;
    }
}

void EncounterPerInfoView::likeBtnClick() {
    auto user = User::stored();
    if (!datingMember_ || !user) return;
    // A like that fails the check is explained to the user by tell, which returns true, and
    // nothing is sent.
    if (MemberLike::tell(MemberLike::check(*datingMember_, *user), kProfileMessage)) return;
    // A second tap must not send another like before the first is answered; both outcomes enable
    // the heart again.
    likeBtn->setEnabled(false);
    MemberLike::request(*datingMember_, *user)
        .send(this, &EncounterPerInfoView::liked)
        .orElse([this](const hv::HttpError&) { likeBtn->setEnabled(true); });
}

void EncounterPerInfoView::liked(const hv::Json&) {
    likeBtn->setEnabled(true);
    MemberLike::taken(*datingMember_);
    likeBtn->setImage(hv::Image::named("heartRed"));
    likeBtn->setAccessibilityLabel(PictureNames::heart(true));
}

// Without a profile of their own the user gets the profile alert, whatever the state. Otherwise
// the tag decides: 111 asks, 222 only tells the user to wait, 333 accepts and 555 parts. States 6,
// 7 and 8 show a title, but a tap on them does nothing.
void EncounterPerInfoView::togetherBtnClick() {
    if (!OwnProfileId::loggedInHasProfile()) {
        MemberLike::showProfileAlert(kProfileMessage);
        return;
    }
    switch (togetherBtn->tag()) {
    case 111: return insertMatchRec();
    case 222: return postError("請耐心等待喔");
    case 333: return updateMatchApplyState("Y");
    case 555: return partCompany();
    default: return;
    }
}

void EncounterPerInfoView::refuseBtnClick() { updateMatchApplyState("N"); }

void EncounterPerInfoView::insertMatchRec() {
    auto user = User::stored();
    if (!datingMember_ || !user) return;
    togetherBtn->setEnabled(false);
    if (datingMember_->isOwnFor(*user)) {
        postError("自己不能與自己牽手！");
        // Nothing was sent, so no reply will come to enable the button again; it has to happen
        // here.
        togetherBtn->setEnabled(true);
        return;
    }
    // The ids and the department describe the member being asked, while empName is the name of the
    // user who asks.
    ServerRequest::post(MeetingBoard::kMatchRecPath)
        .params(MeetingRequestBody()
                    .add("datingMemberId", datingMember_->datingMemberId)
                    .add("deptNo", datingMember_->ownerDept)
                    .add("empName", user->userName)
                    .add("empNo", datingMember_->empNo)
                    .json())
        .send(this, &EncounterPerInfoView::asked)
        .orElse(&EncounterPerInfoView::askFailed);
}

// State 2 enables the button again under tag 222, so a further tap brings the waiting message and
// not a second request.
void EncounterPerInfoView::asked(const hv::Json&) { setBtnStateType(2); }

// The tag is still 111, so the user can simply try again. Without a delegate the error is shown
// with a null host.
void EncounterPerInfoView::askFailed(const hv::HttpError& error) {
    togetherBtn->setEnabled(true);
    auto target = delegate_.lock();
    ErrorMessage::showError(error, true, target ? target->cardHost() : nullptr);
}

// Answers the request held in datMyFollower, with "Y" to accept or "N" to refuse; without such a
// request it does nothing. Both buttons are locked so that only one answer goes out.
void EncounterPerInfoView::updateMatchApplyState(const std::string& state) {
    auto user = User::stored();
    if (!datingMember_ || !user || !datingMember_->datMyFollower) return;
    const DatingFollower& request = *datingMember_->datMyFollower;
    togetherBtn->setEnabled(false);
    refuseBtn->setEnabled(false);
    // Kept for the reply, which moves to state 5 after "Y", where the button offers to part, or to
    // 6 after "N".
    answeredState_ = state;
    MeetingRequestAnswer::request(1, request.datingFollowerId, request.applyEmpNo, state)
        .send(this, [this](const hv::Json&) { setBtnStateType(answeredState_ == "Y" ? 5 : 6); })
        .orElse(&EncounterPerInfoView::answerFailed);
}

// Only state 3 shows both buttons, and a failed answer leaves the card in it, so both become
// usable again.
void EncounterPerInfoView::answerFailed(const hv::HttpError&) {
    togetherBtn->setEnabled(true);
    refuseBtn->setEnabled(true);
}

// Ends the bond and, on success, returns to state 1, from which the user can ask anew. The
// department sent is the user's own, unlike in insertMatchRec, which sends the member's.
void EncounterPerInfoView::partCompany() {
    auto user = User::stored();
    if (!datingMember_ || !user) return;
    togetherBtn->setEnabled(false);
    refuseBtn->setEnabled(false);
    // The partner is the member the card shows, whichever of the two asked.
    ServerRequest::post(MeetingBoard::kPartCompanyPath)
        .params(MeetingRequestBody().add("deptNo", user->deptNo).add("empNo", datingMember_->empNo).json())
        .busy(MeetingBoard::kBusyChanging)
        .send(this, [this](const hv::Json&) { setBtnStateType(1); })
        .orElse(&EncounterPerInfoView::partFailed);
}

// The refuse button stays disabled because it is hidden in state 5, from which parting starts.
void EncounterPerInfoView::partFailed(const hv::HttpError&) { togetherBtn->setEnabled(true); }
