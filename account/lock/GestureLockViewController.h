#pragma once
#include <memory>
#include <string>

#include "account/lock/GestureLockDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace hv
class GestureLockIndicator;
class GestureLockResultDelegate;
class GestureLockView;

// The full-screen gesture lock: checks the stored pattern (mode 0), creates a new one
// (1) or changes it (2), and tells its delegate the result. Never talks to the server.
// Pages present it through AppDelegate::showGestureLockViewController.
class GestureLockViewController : public hv::ViewController, public GestureLockDelegate, public hv::TextFieldDelegate {
public:
    enum Type { Check = 0, Create = 1, Modify = 2 };
    static constexpr int kRetryTimes = 5;
    // Tags above this survive `hide`, which hides the rest of the screen.
    static constexpr int kKeptViewTag = 10000;

    GestureLockViewController();
    ~GestureLockViewController() override;

    // Outlets (built in code in viewDidLoad).
    std::shared_ptr<hv::ImageView> preSnapImageView;
    std::shared_ptr<hv::ImageView> currentSnapImageView;
    std::shared_ptr<GestureLockIndicator> indecator;
    std::shared_ptr<GestureLockView> lockview;
    std::shared_ptr<hv::Label> tipLable;
    std::shared_ptr<hv::Button> tipButton;
    std::shared_ptr<hv::Button> updateBtn;
    std::shared_ptr<hv::Button> forgetBtn;
    std::shared_ptr<hv::View> headView;
    // Typing a pattern's digits here draws it on the pad (the terminal front end's road).
    std::shared_ptr<hv::TextField> patternField;

    // The stored record, read each time the lock is about to show (a salted hash).
    std::string savedPassword;
    std::string passwordOld;
    std::string passwordNew;
    std::string passwordconfirm;
    std::string tip1, tip2, tip3;

    int nLockViewType = Check;
    std::weak_ptr<GestureLockResultDelegate> lockDelegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The pad's delegate operation: one finished drawing.
    void lockString(const std::string& pattern) override;

    // Nib actions.
    void tipButtonPressed();
    void updateLockPswd();
    void forgetLockPswd();
    void dismissLockView();

    // Wrong drawings left before the lock closes.
    int retryTimesRemain() const { return nRetryTimesRemain; }

    // The pattern field takes the digits 1 to 9 only.
    bool shouldChangeCharactersInRange(hv::TextField& field, hv::Range range, const std::string& replacement) override;

private:
    void checkPassword(const std::string& pattern);
    void createPassword(const std::string& pattern);
    void updateTipButtonStatus();
    void setTip(const std::string& text);
    void setErrorTip(const std::string& message, const std::string& pattern);
    void showAlert(const std::string& text);
    void hide();
    void animateUnlock();
    void drawTypedPattern();
    std::shared_ptr<GestureLockResultDelegate> delegate() const { return lockDelegate.lock(); }

    // Starts from the stored count, so closing and reopening the lock gives no new tries.
    int nRetryTimesRemain = kRetryTimes;
    bool drawPending_ = false;
};
