#pragma once
#include <memory>

#include "platform/ui/ViewController.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// Whether the platform delivers the app's new-message reminders, and where to
// change that; read again each time the screen is about to show.
class MessageSettingViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "messageSetting";
    static constexpr const char* kOnText = "新消息提醒已開啟";
    static constexpr const char* kOffText = "新消息提醒已關閉";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Whether remote notifications reach the app on this system version.
    static bool notificationsOn();

    const std::shared_ptr<hv::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<hv::Label>& informLabel() const { return informLabel_; }
    const std::shared_ptr<hv::ImageView>& messageImage() const { return messageImage_; }

private:
    std::shared_ptr<hv::Label> messageLabel_, informLabel_;
    std::shared_ptr<hv::ImageView> messageImage_, hvLogo_;
};
