/*
 * Runs the gesture lock screen from presentation to dismissal: a test opens it through AppDelegate
 * in one of three modes, feeds it drawings or button taps, then compares the tip text, the
 * delegate calls and the pattern record left in GestureLockPassword. The recorder and the stored
 * record outlive a single presentation, so a test that opens the screen twice sees what the first
 * round left. Time moves only when a test advances the fixture's clock, so a close that is
 * animated has to be given its half second before the screen counts as gone.
 */
#include "account/lock/GestureLockViewController.h"

#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "account/lock/GestureLockIndicator.h"
#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockResultDelegate.h"
#include "account/lock/GestureLockView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::test::AppFixture;

// Keeps the callbacks by name in call order. Comparing the whole vector with one expected entry
// therefore also fails when a result is sent twice or another result comes with it.
struct ResultRecorder : GestureLockResultDelegate {
    void lockSuccess() override { results.push_back("lockSuccess"); }
    void lockFailure() override { results.push_back("lockFailure"); }
    void updateLockPswd() override { results.push_back("updateLockPswd"); }
    void forgetLockPswd() override { results.push_back("forgetLockPswd"); }
    void createSuccess() override { results.push_back("createSuccess"); }
    std::vector<std::string> results;
};

class GestureLockViewControllerTest : public AppFixture {
protected:
    // The login comes first because lock records are kept per user number: patterns saved in these
    // tests belong to A1001. The plain root controller only serves as the presenter that
    // lockShowing() asks.
    GestureLockViewControllerTest() {
        loginAs("A1001");
        window = show(std::make_shared<hv::ViewController>());
    }
    // Presents the lock the way every page does and returns it.
    std::shared_ptr<GestureLockViewController> present(int type) {
        AppDelegate::shared().showGestureLockViewController(type, recorder);
        clock().advance(hv::Seconds(1));  // the appearing transition and the tip's fade
        auto lock = std::dynamic_pointer_cast<GestureLockViewController>(AppDelegate::shared().lockVc);
        // EXPECT is used since gtest's ASSERT macros compile only in functions returning void. A
        // failed cast is thus reported here, but the null pointer still goes back to the caller.
        EXPECT_TRUE(lock);
        EXPECT_EQ(window->rootViewController()->presentedViewController(), lock.get());
        return lock;
    }
    bool lockShowing() const { return window->rootViewController()->presentedViewController() != nullptr; }
    static std::string tip(const GestureLockViewController& lock) { return lock.tipLable->text(); }
    // With no alert on screen this gives an empty string, so a missing alert shows up as a text
    // mismatch and back() is not called on an empty list.
    static std::string lastAlertMessage() {
        auto alerts = hv::AlertView::visibleAlerts();
        return alerts.empty() ? "" : alerts.back()->message();
    }
    // The record cannot be compared with the pattern text, so the check goes through
    // isLockPassword(). False means either no record or another pattern; tests that need "nothing
    // stored" call loadLockPassword() themselves.
    static bool stored(const std::string& pattern) {
        auto value = GestureLockPassword::loadLockPassword();
        return value && GestureLockPassword::isLockPassword(*value, pattern);
    }

    std::shared_ptr<hv::Window> window;
    std::shared_ptr<ResultRecorder> recorder = std::make_shared<ResultRecorder>();
};

// The first drawing lives only in the screen and its indicator; the record is written when the
// second one matches.
TEST_F(GestureLockViewControllerTest, CreateStoresTwoMatchingDrawings) {
    auto lock = present(GestureLockViewController::Create);
    EXPECT_EQ(tip(*lock), "您好,請创建手势密码");
    EXPECT_TRUE(lock->updateBtn->isHidden());
    EXPECT_TRUE(lock->forgetBtn->isHidden());
    // The start-again button is shown and hidden by its alpha, unlike the two buttons above, so
    // isHidden() would not tell its state. It turns to 1 once there is a first drawing to drop.
    EXPECT_EQ(lock->tipButton->alpha(), 0);

    lock->lockview->drawPattern("1235");
    EXPECT_EQ(tip(*lock), "请再次绘制解锁密码");
    EXPECT_FALSE(lock->indecator->isHidden());
    EXPECT_EQ(lock->indecator->selectedDots(), "1235");
    EXPECT_EQ(lock->tipButton->alpha(), 1);
    EXPECT_FALSE(GestureLockPassword::loadLockPassword());  // nothing stored before the confirmation

    lock->lockview->drawPattern("1235");
    EXPECT_EQ(recorder->results, std::vector<std::string>{"createSuccess"});
    EXPECT_EQ(lastAlertMessage(), "解锁密码创建成功");
    EXPECT_TRUE(stored("1235"));
    EXPECT_FALSE(stored("1236"));
    clock().advance(hv::Seconds(0.5));
    EXPECT_FALSE(lockShowing());
}

// Two rounds in one test: a mismatch must keep the first drawing as the one to match, while the
// start-again button must forget it.
TEST_F(GestureLockViewControllerTest, CreateMismatchKeepsTheFirstDrawingAndStartAgainDropsIt) {
    auto lock = present(GestureLockViewController::Create);
    lock->lockview->drawPattern("123");
    lock->lockview->drawPattern("456");
    EXPECT_EQ(tip(*lock), "与上一次绘制不一致，请重新绘制");
    EXPECT_EQ(lock->tipLable->textColor(), hv::Color::rgb(201, 9, 22));
    EXPECT_TRUE(lock->lockview->isWrongColor());
    EXPECT_EQ(lock->indecator->selectedDots(), "123");  // the first drawing is still shown
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_FALSE(GestureLockPassword::loadLockPassword());

    // The first drawing still counts.
    lock->lockview->drawPattern("123");
    // Drawn were 123, 456, 123. Success on the third proves that 456 did not replace 123 as the
    // drawing to confirm.
    EXPECT_EQ(recorder->results, std::vector<std::string>{"createSuccess"});
    EXPECT_TRUE(stored("123"));
    clock().advance(hv::Seconds(0.5));
    // The success alert is answered before anything under it can be touched.
    ASSERT_TRUE(driver().tapAlertButton("确定"));

    // The recorder still holds createSuccess from the first round, so this round is judged by the
    // tips and the stored pattern instead of the results.
    auto again = present(GestureLockViewController::Create);
    again->lockview->drawPattern("789");
    ASSERT_TRUE(driver().tap("点击此处以重新开始"));
    EXPECT_EQ(tip(*again), "创建解锁密码");
    EXPECT_TRUE(again->indecator->isHidden());
    EXPECT_EQ(again->tipButton->alpha(), 0);
    again->lockview->drawPattern("456");  // a new first drawing, not a confirmation of 789
    // Had 789 been kept, 456 would have been taken as a failed confirmation and the mismatch tip
    // would stand here.
    EXPECT_EQ(tip(*again), "请再次绘制解锁密码");
    again->lockview->drawPattern("456");
    EXPECT_TRUE(stored("456"));
}

TEST_F(GestureLockViewControllerTest, CheckSucceedsWithTheStoredPattern) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    auto lock = present(GestureLockViewController::Check);
    EXPECT_EQ(tip(*lock), "请输入解锁密码");
    EXPECT_FALSE(lock->updateBtn->isHidden());
    EXPECT_FALSE(lock->forgetBtn->isHidden());
    lock->lockview->drawPattern("14789");
    EXPECT_EQ(recorder->results, std::vector<std::string>{"lockSuccess"});
    EXPECT_TRUE(lockShowing());  // leaves with a half-second animation
    clock().advance(hv::Seconds(0.5));
    EXPECT_FALSE(lockShowing());
    EXPECT_TRUE(stored("14789"));
}

// Five tries: the first four wrong drawings leave 4, 3, 2 and 1, and the fifth uses up the last
// one.
TEST_F(GestureLockViewControllerTest, FiveWrongDrawingsCloseTheLockAndClearThePattern) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    auto lock = present(GestureLockViewController::Check);
    // The text for one try left has no number in it, so the list cannot be built from a counter.
    const char* messages[] = {"密码错误，还可以再输入4次", "密码错误，还可以再输入3次", "密码错误，还可以再输入2次",
                              "最后的机会咯-_-!"};
    for (const char* message : messages) {
        // The clock stands still in this loop, so each further drawing begins while the pad still
        // shows the previous error. It has to be accepted and counted all the same.
        lock->lockview->drawPattern("123");
        EXPECT_EQ(tip(*lock), message);
        EXPECT_TRUE(lockShowing());
    }
    EXPECT_TRUE(recorder->results.empty());
    lock->lockview->drawPattern("123");
    // The clock is not advanced before this check, so an animated close as after a right drawing
    // would fail it.
    EXPECT_FALSE(lockShowing());  // closed at once, without animation
    EXPECT_EQ(recorder->results, std::vector<std::string>{"lockFailure"});
    // The record itself goes with the last try, so the old pattern cannot be tried again on a
    // reopened screen.
    EXPECT_FALSE(GestureLockPassword::loadLockPassword());
}

// The count belongs to the stored record, not to the screen object. Closing by hand sends no
// result and gives no tries back.
TEST_F(GestureLockViewControllerTest, WrongTriesCountAcrossClosingAndReopening) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    auto lock = present(GestureLockViewController::Check);
    lock->lockview->drawPattern("123");
    lock->lockview->drawPattern("123");
    ASSERT_TRUE(driver().tap("關閉"));
    clock().advance(hv::Seconds(1));
    EXPECT_FALSE(lockShowing());
    EXPECT_TRUE(recorder->results.empty());

    // Reopened (a new screen, as every page makes), even after a restart.
    hv::UserDefaults::resetStandardForTesting();
    lock = present(GestureLockViewController::Check);
    // 5 - 2 = 3, read after the defaults were dropped from memory, so the number must have come
    // from storage. The next wrong drawing then leaves 2.
    EXPECT_EQ(lock->retryTimesRemain(), 3);
    lock->lockview->drawPattern("123");
    EXPECT_EQ(tip(*lock), "密码错误，还可以再输入2次");

    // A right drawing gives all tries back.
    lock->lockview->drawPattern("14789");
    EXPECT_EQ(recorder->results, std::vector<std::string>{"lockSuccess"});
    clock().advance(hv::Seconds(0.5));
    // The record was back at 5 after the right drawing, which is why one wrong drawing now says 4
    // and not 1.
    lock = present(GestureLockViewController::Check);
    lock->lockview->drawPattern("123");
    EXPECT_EQ(tip(*lock), "密码错误，还可以再输入4次");
}

// Three stages on one screen: the old pattern, a new one, the new one again. A wrong old pattern
// costs a try just as in Check mode, and the old record stays valid until the last stage matches.
TEST_F(GestureLockViewControllerTest, ModifyChecksTheOldPatternThenStoresTheNewOne) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    auto lock = present(GestureLockViewController::Modify);
    EXPECT_EQ(tip(*lock), "请输入原来的密码");
    lock->lockview->drawPattern("123");
    EXPECT_EQ(tip(*lock), "密码错误，还可以再输入4次");
    lock->lockview->drawPattern("14789");
    EXPECT_EQ(tip(*lock), "请输入新的密码");
    // The old pattern is no first drawing, so there is nothing to start again yet. The button
    // appears only after 3579 has been drawn once.
    EXPECT_EQ(lock->tipButton->alpha(), 0);
    lock->lockview->drawPattern("3579");
    EXPECT_EQ(tip(*lock), "请再次输入密码");
    EXPECT_EQ(lock->tipButton->alpha(), 1);
    EXPECT_TRUE(stored("14789"));  // unchanged until confirmed
    lock->lockview->drawPattern("3579");
    EXPECT_EQ(recorder->results, std::vector<std::string>{"createSuccess"});
    EXPECT_EQ(lastAlertMessage(), "密码修改成功");
    EXPECT_TRUE(stored("3579"));
    EXPECT_FALSE(stored("14789"));
}

// The cases leave the screen at ever later stages, the last with 2468 drawn but not confirmed.
// Leaving by the forget button must report the request and keep 14789 as the record.
TEST_F(GestureLockViewControllerTest, ForgetNeverStoresAnUnconfirmedDrawing) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    struct Case {
        const char* name;
        int type;
        std::vector<std::string> drawings;
    };
    for (const Case& c : {Case{"check mode", GestureLockViewController::Check, {}},
                          Case{"modify, old pattern confirmed", GestureLockViewController::Modify, {"14789"}},
                          Case{"modify, first new drawing made", GestureLockViewController::Modify, {"14789", "2468"}}}) {
        // The recorder is shared by the cases; without this the second one would find two entries.
        recorder->results.clear();
        auto lock = present(c.type);
        for (const auto& d : c.drawings) lock->lockview->drawPattern(d);
        ASSERT_TRUE(driver().tap("忘記手勢密碼")) << c.name;
        EXPECT_EQ(recorder->results, std::vector<std::string>{"forgetLockPswd"}) << c.name;
        clock().advance(hv::Seconds(0.5));
        EXPECT_FALSE(lockShowing()) << c.name;
        // The screen only passes the wish on to its delegate. The pattern is still valid
        // afterwards.
        EXPECT_TRUE(stored("14789")) << c.name;
        EXPECT_FALSE(stored("2468")) << c.name;
    }
}

// The screen does not switch modes itself: it closes at once, with no clock step needed, and
// leaves reopening to the delegate that gets updateLockPswd.
TEST_F(GestureLockViewControllerTest, ChangeButtonClosesAndAsksForModifyMode) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    present(GestureLockViewController::Check);
    ASSERT_TRUE(driver().tap("修改手勢密碼"));
    EXPECT_FALSE(lockShowing());
    EXPECT_EQ(recorder->results, std::vector<std::string>{"updateLockPswd"});
    EXPECT_TRUE(stored("14789"));
}

// Only the 0 is dropped, not the whole entry: "2580" draws 258, and the second "258" confirms it.
// If the first entry were refused entirely, there would be one drawing only and no createSuccess.
TEST_F(GestureLockViewControllerTest, TypedDigitsDrawThePattern) {
    present(GestureLockViewController::Create);
    ASSERT_TRUE(driver().type("lockPattern", "2580"));  // 0 is no dot and is refused
    settle();
    ASSERT_TRUE(driver().type("lockPattern", "258"));
    settle();
    EXPECT_EQ(recorder->results, std::vector<std::string>{"createSuccess"});
    EXPECT_TRUE(stored("258"));
}

// The recorder pointer is null after the reset, so its results must not be read. What can be
// checked is that a right drawing still closes the screen with nobody left to tell.
TEST_F(GestureLockViewControllerTest, ResultsOfADroppedPageGoNowhere) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    auto lock = present(GestureLockViewController::Check);
    recorder.reset();  // the page that asked is gone
    lock->lockview->drawPattern("14789");
    clock().advance(hv::Seconds(0.5));
    EXPECT_FALSE(lockShowing());
}

}  // namespace
