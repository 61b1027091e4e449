#include "matchmaking/messages/MeetingMsgCell.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "matchmaking/messages/MeetingRequestAnswer.h"
#include "matchmaking/messages/MeetingRequestTexts.h"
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
#include "platform/ui/ViewController.h"

MeetingMsgCell::MeetingMsgCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    imgView = std::make_shared<hv::ImageView>(hv::Rect(10, 7, 50, 50));
    imgView->setCornerRadius(25);
    imgView->setClipsToBounds(true);
    nameLabel = std::make_shared<hv::Label>(hv::Rect(70, 10, W - 170, 21));
    nameLabel->setFont(hv::Font::systemFontOfSize(15));
    infoLabel = std::make_shared<hv::Label>(hv::Rect(70, 34, W - 170, 18));
    infoLabel->setFont(hv::Font::systemFontOfSize(13));
    infoLabel->setTextColor(hv::Color::gray());
    acceptBtn = std::make_shared<hv::Button>();
    acceptBtn->setFrame(hv::Rect(W - 90, 17, 80, 30));
    acceptBtn->setTitleColor(hv::Color::white());
    acceptBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { acceptBtnClick(); });
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{imgView, nameLabel, infoLabel, acceptBtn})
        contentView()->addSubview(v);
}

std::shared_ptr<MeetingMsgCell> MeetingMsgCell::meetingMsgCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<MeetingMsgCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = std::make_shared<MeetingMsgCell>();
    cell->acceptBtn->setCornerRadius(6);
    cell->acceptBtn->setClipsToBounds(true);
    cell->acceptBtn->setBackgroundColor(MixUtil::colorFromHexRGB("365898"));
    cell->acceptBtn->setAlpha(1);
    return cell;
}

void MeetingMsgCell::setItem(const MeetingRequestItem& item) {
    item_ = item;
    nameLabel->setText(item.shownName().empty() ? std::string(MemberLook::kNoData) : item.shownName());
    infoLabel->setText(MeetingRequestTexts::info(item.type, item.status));
    if (auto look = MeetingRequestTexts::rowButton(item.status, item.state())) MeetingRequestTexts::apply(*acceptBtn, *look);

    // The picture chain of a member (cover, portrait, default by sex) over the row's data.
    DatingMember person;
    person.sex = item.sex();
    person.userImgPath = item.userImgPath();
    person.coverImgInfo = item.coverImgInfo();
    const unsigned long long fill = ++shown_;
    pictureAddress_.clear();
    imgView->setImage(hv::Image::named(MemberLook::kPlaceholder));
    MemberLook::loadPicture(person, MemberLook::Size::Small,
                            hv::guarded(this, [this, fill](hv::ImagePtr image, const std::string& from) {
                                if (fill != shown_) return;
                                pictureAddress_ = from;
                                imgView->setImage(image);
                            }));
}

void MeetingMsgCell::acceptBtnClick() {
    // Only a waiting received request is answered here.
    if (item_.status != MeetingRequestItem::kReceived || item_.state() != "W") return;
    acceptBtn->setEnabled(false);
    MeetingRequestAnswer::request(item_.type, item_.id(), item_.applyEmpNo(), "Y")
        .send(this, &MeetingMsgCell::accepted)
        .orElse(&MeetingMsgCell::acceptFailed);
}

void MeetingMsgCell::accepted(const hv::Json&) {
    item_.setState("Y");
    btnChangeState("Y");
    if (solvedNeedToRefresh) solvedNeedToRefresh();
}

void MeetingMsgCell::acceptFailed(const hv::HttpError& error) {
    acceptBtn->setEnabled(true);
    auto screen = host.lock();
    ErrorMessage::showError(error, true, screen.get());
}

void MeetingMsgCell::btnChangeState(const std::string& state) {
    if (state != "Y" && state != "N") return;
    MeetingRequestTexts::apply(*acceptBtn, {state == "Y" ? "已接受" : "已拒絕", false, 0.6, false});
}
