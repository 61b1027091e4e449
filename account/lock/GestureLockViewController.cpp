/*
 * Runs the pattern lock's screen, which checks the stored pattern, creates one or changes it. A
 * drawing on the pad, or digits typed into the field and drawn there, arrives in lockString, which
 * picks the prompts for the mode and hands it to checkPassword or createPassword. Progress lives
 * in passwordOld, passwordNew and passwordconfirm, where empty means not drawn yet. nLockViewType
 * must be set before viewWillAppear, which clears that progress and reloads the stored record and
 * the remaining tries. A finished check or creation leaves through hide and its fade; the last
 * wrong try dismisses the screen directly.
 */
#include "account/lock/GestureLockViewController.h"

#include "account/lock/GestureLockIndicator.h"
#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockResultDelegate.h"
#include "account/lock/GestureLockView.h"
#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Format.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kTipFadeSeconds = 0.8;
constexpr double kUnlockSeconds = 0.5;
constexpr double kPadWidth = 320;
constexpr double kPadHeight = 300;
constexpr double kHeadHeight = 150;

const hv::Color kTipErrorColor = hv::Color::rgb(201, 9, 22);

// The title colour is the same blue that viewWillAppear gives the head view, so a button placed
// there needs another colour, as closeBtn gets.
std::shared_ptr<hv::Button> makeTextButton(hv::Rect frame, const std::string& title) {
    auto button = hv::Button::buttonWithType(hv::Button::Type::Custom);
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(colorWithHexString("456da9"));
    return button;
}

}  // namespace

GestureLockViewController::GestureLockViewController() = default;
GestureLockViewController::~GestureLockViewController() = default;

// Needs the controller to be owned by a shared_ptr already, because sharedFrom(this) hands it out
// as the delegate of the pad and the field.
void GestureLockViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    double width = hv::Screen::mainSize().width;
    double height = hv::Screen::mainSize().height;
    // Turns a member function without arguments into a control handler, so that each button below
    // only names its method.
    auto action = [this](void (GestureLockViewController::*fn)()) {
        return hv::guarded(this, [this, fn](hv::Control&) { (this->*fn)(); });
    };

    headView = std::make_shared<hv::View>(hv::Rect(0, 0, width, kHeadHeight));
    root->addSubview(headView);
    auto closeBtn = makeTextButton(hv::Rect(10, 25, 60, 30), "關閉");
    closeBtn->setTitleColor(hv::Color::white());
    closeBtn->addTarget(hv::ControlEvent::TouchUpInside, action(&GestureLockViewController::dismissLockView));
    headView->addSubview(closeBtn);

    indecator = std::make_shared<GestureLockIndicator>(hv::Rect((width - 28) / 2, 60, 28, 28));
    indecator->setBackgroundColor(hv::Color::clear());
    headView->addSubview(indecator);

    tipLable = std::make_shared<hv::Label>(hv::Rect(0, 105, width, 30));
    tipLable->setTextAlignment(hv::TextAlignment::Center);
    tipLable->setTextColor(hv::Color::white());
    headView->addSubview(tipLable);

    // Centred below the head: on a screen 375 wide the pad starts at x = 27.5 and covers y = 160
    // to 460.
    lockview = std::make_shared<GestureLockView>(hv::Rect((width - kPadWidth) / 2, kHeadHeight + 10, kPadWidth, kPadHeight));
    lockview->setBackgroundColor(hv::Color::clear());
    // The pad holds this as a weak_ptr, so the pad and the controller do not keep each other
    // alive.
    lockview->delegate = hv::sharedFrom(this);
    root->addSubview(lockview);

    double below = kHeadHeight + 10 + kPadHeight;
    tipButton = makeTextButton(hv::Rect(0, below, width, 30), "点击此处以重新开始");
    tipButton->addTarget(hv::ControlEvent::TouchUpInside, action(&GestureLockViewController::tipButtonPressed));
    root->addSubview(tipButton);

    patternField = std::make_shared<hv::TextField>(hv::Rect(20, below + 40, width - 40, 36));
    patternField->setAccessibilityIdentifier("lockPattern");
    patternField->setAccessibilityLabel("手勢密碼");
    patternField->setPlaceholder("依次輸入圓點編號 1-9 繪製圖案");
    patternField->setKeyboardType(hv::KeyboardType::NumberPad);
    patternField->setDelegate(hv::sharedFrom(this));
    patternField->addTarget(hv::ControlEvent::EditingChanged, hv::guarded(this, [this](hv::Control&) {
        drawTypedPattern();
    }));
    root->addSubview(patternField);

    updateBtn = makeTextButton(hv::Rect(20, height - 50, 130, 40), "修改手勢密碼");
    updateBtn->addTarget(hv::ControlEvent::TouchUpInside, action(&GestureLockViewController::updateLockPswd));
    root->addSubview(updateBtn);
    forgetBtn = makeTextButton(hv::Rect(width - 150, height - 50, 130, 40), "忘記手勢密碼");
    forgetBtn->addTarget(hv::ControlEvent::TouchUpInside, action(&GestureLockViewController::forgetLockPswd));
    root->addSubview(forgetBtn);

    // The snapshots lie above everything and survive `hide`.
    preSnapImageView = std::make_shared<hv::ImageView>(hv::Rect(0, 0, width, height));
    // Tag 10010 is above kKeptViewTag (10000), which is what exempts this view from the loop in
    // hide.
    preSnapImageView->setTag(kKeptViewTag + 10);
    preSnapImageView->setHidden(true);
    root->addSubview(preSnapImageView);
    currentSnapImageView = std::make_shared<hv::ImageView>(hv::Rect(0, 0, width, height));
    currentSnapImageView->setTag(kKeptViewTag + 11);
    currentSnapImageView->setHidden(true);
    root->addSubview(currentSnapImageView);
}

void GestureLockViewController::viewWillAppear(bool) {
    updateBtn->setHidden(false);
    forgetBtn->setHidden(false);
    // Nothing is rasterised here: the snapshot view only takes part in the unlock animation.
    preSnapImageView->setHidden(true);
    headView->setBackgroundColor(colorWithHexString("456da9"));
    switch (nLockViewType) {
    case Create:
        setTip("您好,請创建手势密码");
        updateBtn->setHidden(true);
        forgetBtn->setHidden(true);
        break;
    case Modify: setTip("请输入原来的密码"); break;
    default: setTip("请输入解锁密码"); break;
    }
    // The count comes from the store, not from kRetryTimes, so tries used up earlier still count.
    nRetryTimesRemain = GestureLockPassword::retryTimesRemain();
    passwordOld.clear();
    passwordNew.clear();
    passwordconfirm.clear();
    // With no stored pattern this becomes an empty string, which checkPassword passes on as the
    // record to compare with.
    savedPassword = GestureLockPassword::loadLockPassword().value_or("");
    updateTipButtonStatus();
}

// In Modify mode passwordOld decides the step: while it is empty the drawing is checked against
// the stored pattern, afterwards drawings define the new one. The tips are set before the call
// because createPassword shows tip2 and tip3, and tipButtonPressed later shows tip1.
void GestureLockViewController::lockString(const std::string& pattern) {
    if (nLockViewType == Check) {
        tip1 = "请输入解锁密码";
        checkPassword(pattern);
    } else if (nLockViewType == Create) {
        tip1 = "创建解锁密码";
        tip2 = "请再次绘制解锁密码";
        tip3 = "解锁密码创建成功";
        createPassword(pattern);
    } else if (passwordOld.empty()) {
        tip1 = "请输入原来的密码";
        checkPassword(pattern);
    } else {
        tip1 = "请输入新的密码";
        tip2 = "请再次输入密码";
        tip3 = "密码修改成功";
        createPassword(pattern);
    }
    // Runs after every drawing, since either step may have changed the patterns that the restart
    // button and the preview depend on.
    updateTipButtonStatus();
}

// A match restores all tries. A miss takes one and stores the new count at once, so it holds even
// if the screen is closed straight afterwards.
void GestureLockViewController::checkPassword(const std::string& pattern) {
    if (GestureLockPassword::isLockPassword(savedPassword, pattern)) {
        nRetryTimesRemain = kRetryTimes;
        GestureLockPassword::setRetryTimesRemain(kRetryTimes);
        if (nLockViewType == Modify) {
            // Filling passwordOld moves Modify on to its next step; the screen stays open for the
            // new pattern.
            passwordOld = pattern;
            setTip("请输入新的密码");
            return;
        }
        hide();
        if (auto d = delegate()) d->lockSuccess();
        return;
    }
    int n = nRetryTimesRemain;
    nRetryTimesRemain = n - 1;
    GestureLockPassword::setRetryTimesRemain(nRetryTimesRemain);
    // n is the count before this miss. From 5, four misses leave 4, 3, 2 and 1 with a message, and
    // the fifth finds n = 1 and ends the lock. A stored count of 0 also ends it on the next miss.
    if (n <= 1) {
        dismissViewControllerAnimated(false);
        // The pattern is given up before the delegate hears of the failure, so lockFailure already
        // runs with the store updated.
        GestureLockPassword::saveLockPassword(std::nullopt);
        if (auto d = delegate()) d->lockFailure();
        return;
    }
    std::string message = nRetryTimesRemain == 1 ? std::string("最后的机会咯-_-!")
                                                 : hv::format("密码错误，还可以再输入%d次", nRetryTimesRemain);
    setErrorTip(message, pattern);
}

// Takes two equal drawings. After "1235" and then "1236", passwordconfirm is emptied but
// passwordNew stays "1235", so the next drawing is compared with "1235" again. Only the restart
// button or a new appearance of the screen drops the first drawing.
void GestureLockViewController::createPassword(const std::string& pattern) {
    if (passwordNew.empty() && passwordconfirm.empty()) {
        passwordNew = pattern;
        setTip(tip2);
        return;
    }
    // A filled passwordconfirm means the pattern has been confirmed and stored, so drawings that
    // arrive while the screen fades out are ignored.
    if (!passwordconfirm.empty()) return;
    passwordconfirm = pattern;
    if (passwordconfirm == passwordNew) {
        // Stored only here, once confirmed; leaving stores nothing more.
        GestureLockPassword::saveLockPassword(pattern);
        if (auto d = delegate()) d->createSuccess();
        showAlert(tip3);
        hide();
        return;
    }
    passwordconfirm.clear();
    setTip(tip2);
    // Must follow setTip, which would otherwise replace the red message with the plain prompt.
    setErrorTip("与上一次绘制不一致，请重新绘制", pattern);
}

// Restarting is offered once a first drawing exists. The preview shows that drawing only while its
// confirmation is awaited, and disappears after a match.
void GestureLockViewController::updateTipButtonStatus() {
    bool restartable = (nLockViewType == Create || nLockViewType == Modify) && !passwordNew.empty();
    tipButton->setTitle("点击此处以重新开始");
    tipButton->setAlpha(restartable ? 1 : 0);
    bool preview = !passwordNew.empty() && passwordconfirm.empty();
    if (preview) indecator->setPasswordString(passwordNew);
    indecator->setHidden(!preview);
}

// Leaves passwordOld alone, so in Modify mode the user returns to drawing the new pattern and need
// not prove the old one again.
void GestureLockViewController::tipButtonPressed() {
    passwordNew.clear();
    passwordconfirm.clear();
    setTip(tip1);
    updateTipButtonStatus();
}

void GestureLockViewController::setTip(const std::string& text) {
    tipLable->setText(text);
    tipLable->setTextColor(hv::Color::white());
    // Starts transparent so that the animation has something to fade in; the colour is reset
    // because an error may have left it red.
    tipLable->setAlpha(0);
    // The animation holds the label itself and so does not depend on the controller.
    auto label = tipLable;
    hv::View::animate(hv::Seconds(kTipFadeSeconds), [label] { label->setAlpha(1); });
}

void GestureLockViewController::setErrorTip(const std::string& message, const std::string& pattern) {
    lockview->showErrorCircles(pattern);
    tipLable->setText(message);
    tipLable->setTextColor(kTipErrorColor);
    // Shown at once, without the fade that setTip uses.
    tipLable->setAlpha(1);
    // The shake ends where it began, which is all that remains of it here.
}

void GestureLockViewController::showAlert(const std::string& text) {
    // The empty weak_ptr means nobody is told when the alert is closed.
    auto alert = std::make_shared<hv::AlertView>("", text, std::weak_ptr<hv::AlertViewDelegate>(), "确定");
    alert->show();
}

// Only direct children of the root are tested; the pad's dots vanish with the pad, whatever their
// own tags. The screen is not dismissed here but at the end of the animation.
void GestureLockViewController::hide() {
    currentSnapImageView->setHidden(true);
    for (const auto& sub : view()->subviews())
        if (sub->tag() <= kKeptViewTag) sub->setHidden(true);
    animateUnlock();
}

void GestureLockViewController::animateUnlock() {
    currentSnapImageView->setHidden(false);
    preSnapImageView->setHidden(false);
    // The starting values must be in place before animate, whose block sets only the end state of
    // the cross-fade.
    currentSnapImageView->setAlpha(1);
    preSnapImageView->setAlpha(0);
    auto current = currentSnapImageView;
    auto previous = preSnapImageView;
    hv::View::animate(
        hv::Seconds(kUnlockSeconds),
        [current, previous] {
            current->setAlpha(0);
            previous->setAlpha(1);
        },
        hv::guarded(this, [this](bool) {
            currentSnapImageView->setHidden(true);
            // Dismissed without a second animation, as the fade has already played.
            dismissViewControllerAnimated(false);
        }));
}

void GestureLockViewController::updateLockPswd() {
    dismissViewControllerAnimated(false);
    if (auto d = delegate()) d->updateLockPswd();
}

void GestureLockViewController::forgetLockPswd() {
    // Leaves without storing anything: a first drawing of a new pattern that was never
    // confirmed must not become the pattern.
    hide();
    if (auto d = delegate()) d->forgetLockPswd();
}

void GestureLockViewController::dismissLockView() { dismissViewControllerAnimated(true); }

// One wrong character refuses the whole replacement: "1203" is rejected for its 0. An empty
// replacement, as in a deletion, passes.
bool GestureLockViewController::shouldChangeCharactersInRange(hv::TextField&, hv::Range, const std::string& replacement) {
    for (char c : replacement)
        if (c < '1' || c > '9') return false;
    return true;
}

void GestureLockViewController::drawTypedPattern() {
    // Typing arrives one digit at a time; the whole pattern is drawn once the typing
    // is over, as one stroke on the pad.
    if (drawPending_) return;
    // Further edits before the queued block runs add no second block; 1, 2 and 3 typed by then
    // give a single drawPattern("123").
    drawPending_ = true;
    hv::dispatchMain(hv::guarded(this, [this] {
        // Cleared first, so that typing after this point can queue a new drawing.
        drawPending_ = false;
        std::string pattern = patternField->text();
        patternField->setText("");
        lockview->drawPattern(pattern);
    }));
}
