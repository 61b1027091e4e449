/*
 * Builds the logo, status icon, status line and explanation once in viewDidLoad, then fills the
 * last three in viewWillAppear from a fresh notificationsOn(). No state is kept between showings.
 * The views must exist before viewWillAppear runs, since it uses them without a check.
 */
#include "news/messages/MessageSettingViewController.h"

#include <cstdlib>

#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr const char* kInformOn =
    "要開啟或停用嵐舟之家客戶端的新消息提醒服務，您可以在 設置>通知>嵐舟之家 中手動設置。";
constexpr const char* kInformOff =
    "您將無法收到嵐舟之家的信息通知，要開啟嵐舟之家客戶端的新消息提醒服務，您可以在 設置>通知>嵐舟之家 中手動設置。";
}  // namespace

void MessageSettingViewController::viewDidLoad() {
    setTitle("新消息通知");
    // Sizes follow the screen's width: at 320 points the 80-point logo starts at (320 - 80) / 2 =
    // 120.
    const double W = hv::Screen::mainSize().width;
    hvLogo_ = std::make_shared<hv::ImageView>(hv::Rect((W - 80) / 2, 30, 80, 80));
    hvLogo_->setImage(hv::Image::named("AppIcon"));
    hvLogo_->setCornerRadius(hvLogo_->frame().width() / 2);
    hvLogo_->setClipsToBounds(true);
    messageImage_ = std::make_shared<hv::ImageView>(hv::Rect(20, 135, 21, 21));
    messageLabel_ = std::make_shared<hv::Label>();
    messageLabel_->setFrame(hv::Rect(48, 135, W - 68, 21));
    informLabel_ = std::make_shared<hv::Label>();
    informLabel_->setFrame(hv::Rect(20, 170, W - 40, 80));
    informLabel_->setNumberOfLines(0);
    // The element type is spelled out because the members point to different view classes, from
    // which no common type would be deduced.
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{hvLogo_, messageImage_, messageLabel_, informLabel_})
        view()->addSubview(v);
}

bool MessageSettingViewController::notificationsOn() {
    auto& app = hv::Application::shared();
    // Compared as a number, so "10.3.1" reads as 10.3 and passes; compared as text, "10" would
    // sort before "8".
    if (std::atof(hv::Device::systemVersion().c_str()) >= 8) return app.isRegisteredForRemoteNotifications();
    return app.userNotificationTypes() != 0;
}

void MessageSettingViewController::viewWillAppear(bool) {
    const bool on = notificationsOn();
    messageLabel_->setText(on ? kOnText : kOffText);
    messageImage_->setImage(hv::Image::named(on ? "sign-check.png" : "shield-warning.png"));
    const char* inform = on ? kInformOn : kInformOff;
    informLabel_->setText(inform);
    hv::TextAttributes look;
    look.fontSize = 14;
    look.lineSpacing = 5;
    informLabel_->setAttributedText(hv::AttributedText(inform, look));
}
