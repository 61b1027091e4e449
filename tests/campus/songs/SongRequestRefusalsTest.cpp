#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "campus/songs/SongRequestFormViewController.h"
#include "campus/songs/SongWishCell.h"
#include "campus/songs/VoiceRecorder.h"
#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

const char* kUpload = "/vlhb/hr/voiceUpload.action";
const char* kSubmit = "RequestSong_submitRequestSong.action";

// The song request form against the sandbox on the first of December, as A0005, whose
// December already holds twenty requests: what the person meets, and what goes over the
// wire, request after request.
class SongRequestRefusalsTest : public AppFixture {
protected:
    void SetUp() override {
        TimeZone::setDevice("Asia/Shanghai");
        // 2026-12-01 10:00 at the campus.
        clock().setWallNow(WallTime(std::chrono::seconds(1796090400)));
        sandbox_ = std::make_unique<hv::sandbox::Sandbox>();
        sandbox_->setRequestLog([this](const std::string& line) {
            {
                std::lock_guard lock(logMutex_);
                log_.push_back(line);
            }
            logged_.notify_all();
        });
        ASSERT_TRUE(sandbox_->start(0));
        AppDelegate::shared().baseUrlStr = sandbox_->origin() + "/vlhb/";
        loginAs("A0005", sandbox_->issueSession("A0005"),
                Json{{"userName", "林志遠"}, {"mobilePhone", "13913580237"}, {"telephone", "560-1235"}});
    }
    void TearDown() override {
        if (form_ && form_->wishCell()) form_->wishCell()->voiceRecorder()->stopRecording();
        BackgroundQueue::shared().waitIdle();
        if (sandbox_) sandbox_->stop();
        TimeZone::setDevice(previousZone_);
    }
    void pickPlayDay(const std::string& day) {
        ASSERT_TRUE(driver().tap(form_->wishCell()->playTimeF));
        ASSERT_TRUE(driver().pickDate(form_->wishCell()->datePicker()->datePicker(), day));
        ASSERT_TRUE(driver().tap("確定"));
        ASSERT_EQ(form_->wishCell()->playTimeF->text(), day);
    }
    // Taps the send button and waits for the upload and the request: the overlay shown.
    // The server logs an answer once it is written, which may be after the app has read it
    // and sent the next request: the send waits for the upload's own line and the
    // request's.
    std::string send() {
        const std::size_t uploads = logged(kUpload), filed = logged(kSubmit);
        if (!driver().tap("我要點歌").ok) return "the send button could not be tapped: " + driver().screen();
        settle();
        settle();
        awaitLogged(kUpload, uploads + 1);
        awaitLogged(kSubmit, filed + 1);
        const auto shown = overlayTexts();
        const std::string text = shown.empty() ? std::string() : shown.back();
        driver().advance(3);  // the overlay goes
        return text;
    }
    // How many requests of the log went to `path`, whatever their answer.
    std::size_t logged(const std::string& path) {
        std::lock_guard lock(logMutex_);
        return loggedLocked(path);
    }
    std::size_t loggedLocked(const std::string& path) const {
        return std::count_if(log_.begin(), log_.end(),
                             [&](const std::string& line) { return line.find(path + " ") != std::string::npos; });
    }
    // Waits (a few seconds at most) until the log holds `count` requests to `path`.
    void awaitLogged(const std::string& path, std::size_t count) {
        std::unique_lock lock(logMutex_);
        logged_.wait_for(lock, std::chrono::seconds(5), [&] { return loggedLocked(path) >= count; });
    }
    // How many requests of the log went to `path` and were answered `status`.
    std::size_t answered(const std::string& path, int status) {
        std::lock_guard lock(logMutex_);
        const std::string wanted = path + " " + std::to_string(status);
        return std::count_if(log_.begin(), log_.end(),
                             [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
    }

    std::string previousZone_ = TimeZone::device().name();
    std::unique_ptr<hv::sandbox::Sandbox> sandbox_;
    std::mutex logMutex_;
    std::condition_variable logged_;
    std::vector<std::string> log_;
    std::shared_ptr<SongRequestFormViewController> form_;
    std::shared_ptr<Window> window_;
};

// Five voice requests for Christmas are refused in words, each upload of the same voice
// let go with its request; January, as the words ask, is then sent and taken.
TEST_F(SongRequestRefusalsTest, FiveRefusalsOfAFullMonthThenAnotherMonthIsSent) {
    form_ = Navigator::make<SongRequestFormViewController>(SongRequestFormViewController::kStoryboard,
                                                           SongRequestFormViewController::kIdentifier);
    ASSERT_TRUE(form_);
    window_ = show(form_);
    settle();
    auto wish = form_->wishCell();
    ASSERT_TRUE(driver().tap(wish->inputBtn));
    ASSERT_TRUE(driver().type(wish->songNameF, "小幸運").ok);
    ASSERT_TRUE(driver().type(wish->singerNameF, "田馥甄").ok);
    form_->jumpWithRow({"C0101-張一帆-資訊處"});
    ASSERT_TRUE(driver().hold(wish->speakBtn, 3, false).ok);
    BackgroundQueue::shared().waitIdle();
    settle();
    ASSERT_NO_FATAL_FAILURE(pickPlayDay("2026-12-25"));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(send(), "同一月份播放的點歌已達20筆，請改選其他月份！") << "send " << i;
        EXPECT_TRUE(form_->sendButton()->isEnabled()) << "send " << i;
    }
    EXPECT_EQ(answered(kUpload, 200), 5u);
    EXPECT_EQ(answered(kSubmit, 551), 5u);
    ASSERT_NO_FATAL_FAILURE(pickPlayDay("2027-01-05"));
    EXPECT_EQ(send(), SongRequestFormViewController::kSent);
    EXPECT_EQ(answered(kUpload, 200), 6u);
    EXPECT_EQ(answered(kUpload, 551), 0u);
    EXPECT_EQ(answered(kSubmit, 200), 1u);
    // Filed for January with the voice's length, the sixth upload's.
    const Json own = sandbox_->answerAs("A0005", "vlhb/hr/RequestSong_queryRequestSongsByEmp.action",
                                        Json{{"page", 1}, {"pageSize", "10"}});
    EXPECT_EQ(jsonInt(own, "total"), 21);
    const Json filed = own["requestSongList"][0];
    EXPECT_EQ(jsonText(filed, "playDate"), "2027-01-05T00:00:00");
    EXPECT_EQ(jsonText(filed, "songName"), "小幸運");
    EXPECT_EQ(jsonDouble(filed, "wishLength"), 3);
    EXPECT_EQ(sandbox_->ledger().count("A0005", "unsent voices"), 0u);
}

}  // namespace
}  // namespace hv::test
