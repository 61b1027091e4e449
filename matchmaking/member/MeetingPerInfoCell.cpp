/*
 * Builds a picture-topped table row for one member and fills it from a shared record. Positions
 * are fixed at construction from the screen width, and the row height uses the same picture share,
 * so the two must change together. Filling sets the texts at once and the picture later, when its
 * load answers. Taps on the picture and the button go to a weakly held delegate.
 */
#include "matchmaking/member/MeetingPerInfoCell.h"

#include "core/records/User.h"
#include "matchmaking/records/DatingMember.h"
#include "matchmaking/records/MemberLook.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
// The picture's side as a share of the width: on a 400 point screen it is 376 points, with 12 left
// on either side.
constexpr double kPictureShare = 0.94;
}  // namespace

MeetingPerInfoCell::MeetingPerInfoCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    const double picture = W * kPictureShare;
    setSelectionStyle(SelectionStyle::None);
    imgView = std::make_shared<hv::ImageView>(hv::Rect((W - picture) / 2, 0, picture, picture));
    imgView->setContentMode(hv::ContentMode::AspectFill);
    imgView->setClipsToBounds(true);
    // Ends 108 points before the right edge, which keeps the name clear of the change button
    // starting 100 points before it.
    nameLabel = std::make_shared<hv::Label>(hv::Rect(12, picture + 10, W - 120, 21));
    nameLabel->setFont(hv::Font::systemFontOfSize(16));
    infoLabel = std::make_shared<hv::Label>(hv::Rect(12, picture + 38, W - 24, 18));
    infoLabel->setFont(hv::Font::systemFontOfSize(13));
    infoLabel->setTextColor(hv::Color::gray());
    zanNumLabel = std::make_shared<hv::Label>(hv::Rect(12, picture + 64, 80, 21));
    zanNumLabel->setFont(hv::Font::systemFontOfSize(14));
    changeInfoBtn = std::make_shared<hv::Button>();
    changeInfoBtn->setFrame(hv::Rect(W - 100, picture + 10, 88, 30));
    changeInfoBtn->setTitle("修改資料");
    changeInfoBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { changeInfoBtnClick(); });
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{imgView, nameLabel, infoLabel, zanNumLabel, changeInfoBtn})
        contentView()->addSubview(v);
}

std::shared_ptr<MeetingPerInfoCell> MeetingPerInfoCell::meetingPerInfoCellWithTableView(hv::TableView& table) {
    // The cast gives null both when no cell is waiting and when the waiting one is of another
    // type; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<MeetingPerInfoCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<MeetingPerInfoCell>();
}

// The 96 points hold the lines under the picture, the lowest of which ends 85 below it. A width of
// 400 gives 376 + 96 = 472.
double MeetingPerInfoCell::heightFor(double width) { return width * kPictureShare + 96; }

void MeetingPerInfoCell::setDatingMember(std::shared_ptr<DatingMember> member) {
    datingMember_ = std::move(member);
    // With a null member the texts and picture stay as they were, but a load still running for the
    // previous member no longer matches and is ignored.
    if (!datingMember_) return;
    // A copy, because the sex is altered below for display only and the record is shared with
    // others.
    DatingMember shown = *datingMember_;
    // One's own page names no sex; the default picture follows the person shown inside
    // a request, else the logged-in user.
    if (isNoDetailVc) shown.sex.clear();
    infoLabel->setText(MemberLook::descriptionLine(shown, hv::Date::now()));
    nameLabel->setText(MemberLook::numberAndName(*datingMember_));
    zanNumLabel->setText(MemberLook::likeCount(*datingMember_));
    // Must follow the description line, which would otherwise show this sex. With nobody logged
    // in, an empty user's value is used.
    shown.sex = isMsg ? datingMember_->sex : User::stored().value_or(User{}).empSex;
    // Address and picture are reset before the load, so a reused cell doesn't keep the former
    // member's picture while waiting.
    pictureAddress_.clear();
    imgView->setImage(hv::Image::named(MemberLook::kPlaceholder));
    MemberLook::loadPicture(shown, MemberLook::Size::Full,
                            hv::guarded(this, [this, member = datingMember_](hv::ImagePtr image, const std::string& from) {
                                // The cell may have been given another record meanwhile; only the
                                // answer for the current one is taken.
                                if (member != datingMember_) return;
                                pictureAddress_ = from;
                                imgView->setImage(image);
                            }));
}

void MeetingPerInfoCell::setShowChangeInfoBtn(bool show) {
    changeInfoBtn->setHidden(!show);
    changeInfoBtn->setEnabled(show);
}

void MeetingPerInfoCell::setImgViewCanTap(bool canTap) {
    imgViewCanTap_ = canTap;
    // One recogniser however often the tap is allowed again.
    if (canTap && !tap_) {
        tap_ = std::make_shared<hv::TapGestureRecognizer>([this](hv::GestureRecognizer&) { imgViewTap(); });
        imgView->addGestureRecognizer(tap_);
    }
    // Turning the tap off leaves the recogniser attached and merely stops the picture from
    // receiving touches.
    imgView->setUserInteractionEnabled(canTap);
}

void MeetingPerInfoCell::imgViewTap() {
    // Does nothing once the delegate is gone, as the cell doesn't keep it alive.
    if (auto d = delegate_.lock()) d->imgViewTap();
}

void MeetingPerInfoCell::changeInfoBtnClick() {
    if (auto d = delegate_.lock()) d->changeInfoBtnClickOfCell();
}
