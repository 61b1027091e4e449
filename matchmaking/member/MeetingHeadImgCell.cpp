/*
 * Shows the head of a member's page: a large photo with a strip over its lower edge that carries
 * the name, description, level, zan count and like heart. Setting a member fills the cell and
 * starts the photo load; the two buttons then send their requests and change the record and the
 * display only after the server has answered. The record of the page and the one in
 * datingMemberBySend are both updated, so the screen that holds the latter sees the change too.
 */
#include "matchmaking/member/MeetingHeadImgCell.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/records/DatingMember.h"
#include "matchmaking/records/MeetingRequestBody.h"
#include "matchmaking/records/MeetingZanNumDao.h"
#include "matchmaking/records/MemberLike.h"
#include "matchmaking/records/MemberLook.h"
#include "platform/core/Guarded.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/controls/PictureNames.h"

namespace {
// The strip lies over the photo and adds no height: on a 375-point screen the photo is 360 high
// and the strip covers 280 to 360.
constexpr double kInfoHeight = 80;

std::string hearts(const std::optional<long long>& level) {
    std::string text;
    // A level of 3 gives three hearts; a missing, zero or negative level gives an empty text.
    for (long long i = 0; i < level.value_or(0); ++i) text += "💖";
    return text;
}
}  // namespace

MeetingHeadImgCell::MeetingHeadImgCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width, H = W * 0.96;
    setSelectionStyle(SelectionStyle::None);
    headerImgView = std::make_shared<hv::ImageView>(hv::Rect(0, 0, W, H));
    headerImgView->setAccessibilityLabel("照片");
    headerImgView->setUserInteractionEnabled(true);
    headerImgView->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
        [this](hv::GestureRecognizer&) { imgViewTap(); }));
    infoView = std::make_shared<hv::View>(hv::Rect(0, H - kInfoHeight, W, kInfoHeight));
    infoView->setBackgroundColor(hv::Color::clear());
    nameLabel = std::make_shared<hv::Label>(hv::Rect(8, 6, W - 140, 21));
    nameLabel->setTextColor(hv::Color::white());
    descLabel = std::make_shared<hv::Label>(hv::Rect(8, 30, W - 140, 18));
    descLabel->setFont(hv::Font::systemFontOfSize(13));
    descLabel->setTextColor(hv::Color::white());
    vipRankLabel = std::make_shared<hv::Label>(hv::Rect(8, 52, 40, 18));
    vipRankLabel->setFont(hv::Font::systemFontOfSize(13));
    vipRankLabel->setTextColor(hv::Color::white());
    vipRankLabel->setText("等級");
    loveLabel = std::make_shared<hv::Label>(hv::Rect(48, 52, W - 190, 18));

    zanBtn = std::make_shared<hv::Button>();
    // On a 375-point screen this button runs from 255 to 315 and the heart from 325 to 370, while
    // the name ends at 243.
    zanBtn->setFrame(hv::Rect(W - 120, (kInfoHeight - 24) / 2, 60, 26));
    zanBtn->setBackgroundColor(hv::Color::rgb(0, 0, 0, 0.6));
    zanBtn->setImage(hv::Image::named("zanWhite"));
    zanBtn->setAccessibilityLabel("讚");  // the count beside the thumb is its title
    // Stands only until setDatingMember puts the member's own count here.
    zanBtn->setTitle("1000");
    zanBtn->setTitleColor(hv::Color::white());
    zanBtn->titleLabel()->setFont(hv::Font::systemFontOfSize(10));
    zanBtn->setCornerRadius(12);
    zanBtn->setClipsToBounds(true);
    zanBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { zanBtnClick(); });

    likeBtn = std::make_shared<hv::Button>();
    likeBtn->setFrame(hv::Rect(W - 50, (kInfoHeight - 40) / 2, 45, 45));
    likeBtn->setBackgroundColor(hv::Color::rgb(0, 0, 0, 0.6));
    likeBtn->setImage(hv::Image::named("heartEmpty"));
    likeBtn->setAccessibilityLabel(PictureNames::heart(false));
    // Half the side of 45, which makes the button a circle.
    likeBtn->setCornerRadius(22.5);
    likeBtn->setClipsToBounds(true);
    likeBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { likeBtnClick(); });

    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{nameLabel, descLabel, vipRankLabel, loveLabel,
                                                                   zanBtn, likeBtn})
        infoView->addSubview(v);
    contentView()->addSubview(headerImgView);
    contentView()->addSubview(infoView);
}

std::shared_ptr<MeetingHeadImgCell> MeetingHeadImgCell::meetingHeadImgCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<MeetingHeadImgCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<MeetingHeadImgCell>();
}

void MeetingHeadImgCell::setDatingMember(std::shared_ptr<DatingMember> member) {
    datingMember_ = std::move(member);
    // A null member is stored but leaves the cell drawn as it was; the like and zan handlers then
    // return without doing anything.
    if (!datingMember_) return;
    const DatingMember& m = *datingMember_;
    descLabel->setText(MemberLook::descriptionLine(m, hv::Date::now()));
    loveLabel->setText(hearts(m.memberLvl));
    // The thumb is blue only for a zan counted today, so it is white again the next day though the
    // count stays.
    const bool praised = MeetingZanNumDao().queryZanNumByEmpNo(m.empNo, MeetingZanNumDao::dayOf(hv::Date::now())) > 0;
    zanBtn->setImage(hv::Image::named(praised ? "zanBlue" : "zanWhite"));
    zanBtn->setAccessibilityLabel(praised ? "已讚" : "讚");
    nameLabel->setText(MemberLook::numberAndName(m));
    zanBtn->setTitle(MemberLook::likeCount(m));
    likeBtn->setImage(hv::Image::named(m.isLike == "Y" ? "heartRed" : "heartEmpty"));
    likeBtn->setAccessibilityLabel(PictureNames::heart(m.isLike == "Y"));

    // This is the picture a tap hands over as long as no loaded one has an address; the view
    // itself shows the placeholder meanwhile.
    headerImgName = MemberLook::defaultPicture(m.sex);
    headerImgUrl.clear();
    headerImgView->setImage(hv::Image::named(MemberLook::kPlaceholder));
    // The callback holds the record it was started for and compares it by identity. Holding it
    // also keeps its address from being reused by a later record, which would make a late photo
    // look current.
    MemberLook::loadPicture(m, MemberLook::Size::Full,
                            hv::guarded(this, [this, shown = datingMember_](hv::ImagePtr image, const std::string& from) {
                                if (shown != datingMember_) return;
                                headerImgUrl = from;
                                headerImgView->setImage(image);
                            }));
}

void MeetingHeadImgCell::imgViewTap() {
    auto target = delegate.lock();
    if (!target) return;
    // The flag tells the delegate how to read the text: true for the address of a loaded photo,
    // false for the name of a built-in picture.
    if (!headerImgUrl.empty()) target->tapImgMeetingCell(headerImgUrl, true);
    else target->tapImgMeetingCell(headerImgName, false);
}

void MeetingHeadImgCell::likeBtnClick() {
    auto user = User::stored();
    if (!datingMember_ || !user) return;
    // A check that has something to tell ends the like here, before the button is disabled and
    // anything is sent.
    if (MemberLike::tell(MemberLike::check(*datingMember_, *user), MemberLike::kProfileMessage)) return;
    // Disabled until the answer, so a second tap can't send the like twice; liked and likeFailed
    // both enable it again.
    likeBtn->setEnabled(false);
    MemberLike::request(*datingMember_, *user)
        .send(this, &MeetingHeadImgCell::liked)
        .orElse(&MeetingHeadImgCell::likeFailed);
}

void MeetingHeadImgCell::liked(const hv::Json&) {
    likeBtn->setEnabled(true);
    // The sender's record is marked here only when it is a different one, since the shown record
    // goes through MemberLike::taken.
    if (datingMemberBySend && datingMemberBySend != datingMember_) datingMemberBySend->isLike = "Y";
    MemberLike::taken(*datingMember_);
    likeBtn->setImage(hv::Image::named("heartRed"));
    likeBtn->setAccessibilityLabel(PictureNames::heart(true));
}

// The heart was not changed before the answer, so enabling the button is all there is to do.
void MeetingHeadImgCell::likeFailed(const hv::HttpError&) { likeBtn->setEnabled(true); }

void MeetingHeadImgCell::zanBtnClick() {
    auto user = User::stored();
    if (!datingMember_ || !user) return;
    // Raised above the other views of the strip, so that none of them covers it.
    infoView->bringSubviewToFront(zanBtn.get());
    if (datingMember_->isOwnFor(*user)) {
        // Put on the main queue, so the message appears after this tap has been handled.
        hv::dispatchMain([] { MixUtil::showError("自己不能給自己點讚哟～"); });
        return;
    }
    // Counted once the server has taken it: a failed zan costs nothing of the day's ten.
    zanDay_ = MeetingZanNumDao::dayOf(hv::Date::now());
    // A refusal by the phone's own count ends here without a request.
    if (!MeetingZanNumDao().mayZan(datingMember_->empNo, zanDay_)) return;
    // Besides stopping a second request, this keeps zanDay_ unchanged while the first one is on
    // its way.
    zanBtn->setEnabled(false);
    ServerRequest::post(MeetingBoard::kZanPath)
        .params(MeetingRequestBody().add("datingMemberId", datingMember_->datingMemberId).json())
        .send(this, &MeetingHeadImgCell::zanned)
        .orElse(&MeetingHeadImgCell::zanFailed);
}

void MeetingHeadImgCell::zanned(const hv::Json&) {
    zanBtn->setEnabled(true);
    MeetingZanNumDao().countZan(datingMember_->empNo, zanDay_);
    zanBtn->setImage(hv::Image::named("zanBlue"));
    zanBtn->setAccessibilityLabel("已讚");
    // The new count comes from the record and not from the answer: 12 becomes 13, and a missing
    // count becomes 1.
    const long long count = datingMember_->likeNum.value_or(0) + 1;
    datingMember_->likeNum = count;
    // The finished number is assigned and not added to, so it stays right even when both pointers
    // lead to the same record.
    if (datingMemberBySend) datingMemberBySend->likeNum = count;
    zanBtn->setTitle(std::to_string(count));
}

// A zan the server refused says why (its own count of the day is the one that holds), as
// the common failure handler says it for a request a view owns.
void MeetingHeadImgCell::zanFailed(const hv::HttpError& error) {
    // Nothing was counted or drawn before the answer, so there is nothing to take back.
    zanBtn->setEnabled(true);
    ErrorMessage::showError(error, false, nullptr);
}
