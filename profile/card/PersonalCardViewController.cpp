/*
 * Lays out the card from fixed positions, fills it from the public fields, then requests the text
 * for the QR code. The fields must be set before the view loads, since they are read once and
 * later changes do not reach the labels. Head image, number and name do not wait for the server;
 * the code view gets its text only when `cardArrived` runs.
 */
#include "profile/card/PersonalCardViewController.h"

#include "core/ServerRequest.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/codes/QrCodeView.h"

namespace {
constexpr double kHeadSide = 70;

std::shared_ptr<hv::Label> cardLabel(hv::Rect frame, double size) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setTextAlignment(hv::TextAlignment::Center);
    return label;
}
}  // namespace

void PersonalCardViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("我的名片");
    setHidesBottomBarWhenPushed(true);
    const double w = hv::Screen::mainSize().width;
    view()->setBackgroundColor(hv::Color::white());
    // Centred by halving the spare width: on a screen 375 wide, the 70-point image starts at
    // 152.5. It ends at y 100, which is why the number label starts at 110.
    headImageView_ = std::make_shared<hv::ImageView>(hv::Rect((w - kHeadSide) / 2, 30, kHeadSide, kHeadSide));
    // Half the side, 35, turns the square into a circle; clipping is what cuts the picture to it.
    headImageView_->setCornerRadius(kHeadSide / 2);
    headImageView_->setClipsToBounds(true);
    headImageView_->setAccessibilityLabel("頭像");
    userNoLB_ = cardLabel(hv::Rect(20, 110, w - 40, 20), 15);
    userNameLB_ = cardLabel(hv::Rect(20, 134, w - 40, 20), 15);
    qrVcardImageView_ = std::make_shared<QrCodeView>(hv::Rect((w - kCodeSide) / 2, 170, kCodeSide, kCodeSide));
    // The casts give the list a single element type; the three view classes could not be deduced
    // together.
    for (const auto& v : {std::static_pointer_cast<hv::View>(headImageView_), std::static_pointer_cast<hv::View>(userNoLB_),
                          std::static_pointer_cast<hv::View>(userNameLB_),
                          std::static_pointer_cast<hv::View>(qrVcardImageView_)})
        view()->addSubview(v);

    userNoLB_->setText(userNo);
    userNameLB_->setText(userName);
    // The placeholder stays when the address cannot be loaded.
    hv::ImageLoader::shared().setImageWithURL(headImageView_, headImageUrl, hv::Image::named(photoPlace));
    // Without `loginOnExpiry`: an ended session logs out and says so, but the card
    // does not open the login screen.
    ServerRequest::get(kCardPath).send(this, &PersonalCardViewController::cardArrived);
}

void PersonalCardViewController::cardArrived(const hv::Json& answer) {
    // The server composes the contact card; it is encoded as it comes.
    qrVcardImageView_->setCodeText(hv::jsonText(answer, "message"));
}
