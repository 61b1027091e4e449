/*
 * Drives the song request form from recording or typing a wish to the requests it sends and the
 * state it is left in. A voice wish goes out in two steps: the MP3 is uploaded, and the path in
 * the answer becomes the wish of the request filed next; a written wish is filed directly.
 * Recordings are finished on the shared background queue, so tests wait for that queue before they
 * look at the file or the cell. Targets are checked in both the visible tags and the form's draft,
 * which must stay in step. The last tests cover the range of days the picker offers.
 */
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "campus/songs/SongRequestFormViewController.h"
#include "campus/songs/SongTargetsCell.h"
#include "campus/songs/SongWishCell.h"
#include "core/Navigator.h"
#include "platform/media/Mp3Audio.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/media/AudioRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/controls/TagsControl.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

using SongForm = SongRequestFormViewController;

class SongRequestFormTest : public AppFixture {
protected:
    // Prepares a login with both numbers and an answer for each of the two requests. A test that
    // needs other numbers logs in again before open().
    void SetUp() override {
        loginAs("A0001", "test-token", {{"mobilePhone", "13800000001"}, {"telephone", "5678"}});
        answer("hr/voiceUpload.action", Json{{"voicePath", "voice/A0001-1.mp3"}});
        answer(SongForm::kSubmitPath, Json{{"success", true}});
    }
    // A test that fails halfway may leave a recording running, so it is stopped first; then the
    // queue is drained, so that no background work runs on into the next test. The check on form
    // covers a test that ended before the form was made.
    void TearDown() override {
        if (form && wish()) wish()->voiceRecorder()->stopRecording();
        BackgroundQueue::shared().waitIdle();
    }
    void open() {
        form = Navigator::make<SongForm>(SongForm::kStoryboard, SongForm::kIdentifier);
        ASSERT_TRUE(form);
        window = show(form);
        settle();
    }
    std::shared_ptr<SongWishCell> wish() const { return form->wishCell(); }
    std::shared_ptr<SongTargetsCell> targets() const { return form->targetsCell(); }
    // The order matters: the queue is emptied first, then the main loop runs whatever the
    // background work handed to it.
    void converted() {
        BackgroundQueue::shared().waitIdle();
        RunLoop::main().runUntilIdle();
    }
    // An empty text leaves its field untouched, which is how a test makes an incomplete form. The
    // day is written straight into the field, so the picker and its range play no part here.
    void fill(const std::string& song, const std::string& singer, const std::string& day) {
        for (auto [field, text] : {std::pair{wish()->songNameF, song}, {wish()->singerNameF, singer}})
            if (!text.empty()) ASSERT_TRUE(driver().type(field, text).ok);
        wish()->playTimeF->setText(day);
    }
    // Holds the speak button for the given time and waits for the result. With slideOff the hold
    // ends off the button, which discards the voice whatever its length.
    void voiceFor(double seconds, bool slideOff = false) {
        ASSERT_TRUE(driver().hold(wish()->speakBtn, seconds, slideOff).ok);
        converted();
    }
    bool mp3Exists() const { return std::filesystem::exists(wish()->voiceRecorder()->mp3PathStr()); }
    bool screenShows(const std::string& text) { return driver().screen().find(text) != std::string::npos; }

    std::shared_ptr<SongForm> form;
    std::shared_ptr<Window> window;
};

TEST_F(SongRequestFormTest, OnlyAnAcceptedRecordingLeavesAnMp3) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(driver().tap(wish()->inputBtn));
    EXPECT_TRUE(wish()->wordTextField->isHidden());
    struct Case {
        double seconds;
        bool slideOff;
        const char* alert;  // nullptr: accepted
        double length;
    };
    // 1.9 s is refused and 2.0 s accepted, so two seconds is already long enough. The 5 s voice is
    // long enough too and is refused just for sliding off. Holding for 31 s gives a voice of 30 s.
    for (const Case& c : std::vector<Case>{{1.9, false, SongWishCell::kTooShort, 0},
                                           {5, true, SongWishCell::kCancelled, 0},
                                           {2.0, false, nullptr, 2},
                                           {31, false, nullptr, 30}}) {  // the limit ends it like a release
        ASSERT_NO_FATAL_FAILURE(voiceFor(c.seconds, c.slideOff));
        EXPECT_EQ(mp3Exists(), c.alert == nullptr) << c.seconds;
        if (c.alert) {
            EXPECT_TRUE(screenShows(c.alert)) << driver().screen();
            // The alert must be closed before the next case can hold the button again.
            ASSERT_TRUE(driver().tapAlertButton("确定"));
            EXPECT_TRUE(wish()->listenVoiceBtn->isHidden());
            EXPECT_FALSE(wish()->speakBtn->isHidden());
            continue;
        }
        EXPECT_NEAR(wish()->currentTime(), c.length, 0.01);
        EXPECT_FALSE(wish()->listenVoiceBtn->isHidden());
        EXPECT_TRUE(wish()->speakBtn->isHidden());
        // An accepted voice hides the speak button, so it is deleted here to bring the button back
        // for the next case.
        ASSERT_TRUE(driver().tap(wish()->deleteBtn));
        EXPECT_FALSE(wish()->speakBtn->isHidden());
    }
}

TEST_F(SongRequestFormTest, TheBubbleTimerRunsOnlyWhileTheVoicePlays) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(driver().tap(wish()->inputBtn));
    ASSERT_NO_FATAL_FAILURE(voiceFor(3));
    // The baseline is taken after this wait because a note still showing could hold a timer of its
    // own, which would be counted as idle and then vanish during playback.
    driver().advance(5);  // the success note has gone
    const std::size_t idle = RunLoop::main().timerCount();
    ASSERT_TRUE(driver().tap(wish()->listenVoiceBtn));
    EXPECT_TRUE(wish()->isVoicePlaying());
    EXPECT_EQ(RunLoop::main().timerCount(), idle + 2);  // the voice's end and the bubble
    driver().advance(4);  // the voice ends after its 3 s
    EXPECT_FALSE(wish()->isVoicePlaying());
    // Back to the baseline exactly: a bubble timer left running would show as idle + 1.
    EXPECT_EQ(RunLoop::main().timerCount(), idle);
}

TEST_F(SongRequestFormTest, AVoiceWishIsUploadedThenFiledAndTheFormEmpties) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(screenShows("13800000001")) << driver().screen();
    ASSERT_TRUE(driver().tap(wish()->inputBtn));
    ASSERT_NO_FATAL_FAILURE(fill("小幸運", "田馥甄", "2027-01-05"));
    // Each target is one string of number, name and department joined by hyphens; the filed
    // request carries the three parts under separate keys.
    form->jumpWithRow({"C0101-張一帆-資訊處", "C0102-張子涵-生產部"});
    ASSERT_NO_FATAL_FAILURE(voiceFor(12.3));
    ASSERT_TRUE(driver().tap("我要點歌"));
    // Lets both steps finish, since the request is filed after the upload's answer has come.
    settle();
    const auto uploads = sent("hr/voiceUpload.action");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].files.size(), 1u);
    EXPECT_EQ(uploads[0].files[0].name, "files");
    EXPECT_EQ(uploads[0].files[0].fileName, "wishVoice.mp3");
    // The recorder's whole MP3, read from its file as the request goes out.
    EXPECT_TRUE(Mp3Audio::inspect(uploads[0].files[0].content));
    EXPECT_EQ(uploads[0].files[0].content.size(), std::filesystem::file_size(wish()->voiceRecorder()->mp3PathStr()));
    EXPECT_EQ(uploads[0].form.at("filesFileName"), "wishVoice.mp3");
    EXPECT_EQ(uploads[0].header("token"), "test-token");
    const auto filed = sent(SongForm::kSubmitPath);
    ASSERT_EQ(filed.size(), 1u);
    // "wishes" is the voicePath answered to the upload, and wishType is "B" for a voice where a
    // written wish has "A". The length is rounded up to whole seconds and written with six
    // decimals, so 12.3 becomes "13.000000". The play day gains a midnight time.
    const Json expected{{"requestSong",
                         {{"songName", "小幸運"},
                          {"singer", "田馥甄"},
                          {"wishes", "voice/A0001-1.mp3"},
                          {"wishType", "B"},
                          {"targetType", "1"},
                          {"targetList",
                           Json::array({{{"targetNo", "C0101"}, {"targetName", "張一帆"}, {"targetDept", "資訊處"}},
                                        {{"targetNo", "C0102"}, {"targetName", "張子涵"}, {"targetDept", "生產部"}}})},
                          {"playDate", "2027-01-05T00:00:00"},
                          {"wishLength", "13.000000"},
                          {"requestTelephone", "5678"},
                          {"requestMobilePhone", "13800000001"}}}};
    // Compares the whole body, so an extra key fails as surely as a missing one.
    EXPECT_EQ(*filed[0].json(), expected);
    // The road's one "x-requested-with", not a second one beside it.
    EXPECT_EQ(std::count_if(filed[0].headers.begin(), filed[0].headers.end(),
                            [](const auto& h) { return strcasecmp(h.first.c_str(), "x-requested-with") == 0; }),
              1);
    EXPECT_EQ(overlayTexts().back(), SongForm::kSent);
    // After a successful send the form starts afresh: the fields and tags are empty, the wish is
    // back in text mode, the targets row has its base height and the button can be pressed again.
    EXPECT_TRUE(wish()->songNameF->text().empty());
    EXPECT_FALSE(wish()->voiceMode());
    EXPECT_TRUE(targets()->myTag->tags().empty());
    EXPECT_EQ(form->targetsRowHeight(), SongForm::kTargetsRowHeight);
    EXPECT_TRUE(form->sendButton()->isEnabled());
}

TEST_F(SongRequestFormTest, AnIncompleteOrUnrecordedVoiceFormUploadsNothing) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(driver().tap(wish()->inputBtn));
    form->jumpWithRow({"C0101-張一帆-資訊處"});
    ASSERT_NO_FATAL_FAILURE(voiceFor(4));
    ASSERT_NO_FATAL_FAILURE(fill("小幸運", "", "2027-01-05"));  // no singer
    ASSERT_TRUE(driver().tap("我要點歌"));
    settle();
    // The fields are checked before anything is sent, so no voice is uploaded for a request that
    // could not be filed.
    EXPECT_TRUE(sent("hr/voiceUpload.action").empty());
    EXPECT_EQ(overlayTexts().back(), SongForm::kIncomplete);
    // The button must come back after a refusal, or the person could not correct the form and send
    // it.
    EXPECT_TRUE(form->sendButton()->isEnabled());
    // A discarded voice is no wish either.
    ASSERT_TRUE(driver().type(wish()->singerNameF, "田馥甄").ok);
    // The singer has just been filled in, so the deleted voice is all the form still lacks, and
    // that alone must hold back both requests.
    ASSERT_TRUE(driver().tap(wish()->deleteBtn));
    ASSERT_TRUE(driver().tap("我要點歌"));
    settle();
    EXPECT_TRUE(sent("hr/voiceUpload.action").empty());
    EXPECT_TRUE(sent(SongForm::kSubmitPath).empty());
}

TEST_F(SongRequestFormTest, TheTargetListsHoldExactlyTheTagsShown) {
    ASSERT_NO_FATAL_FAILURE(open());
    form->jumpWithRow({"C1-甲-處", "C2-乙-處", "C3-丙-處"});
    // A duplicate and four more: five tags, one message, nothing more in the list or the row.
    form->jumpWithRow({"C2-乙-處", "C4-丁-處", "C5-戊-處", "C6-己-處", "C7-庚-處"});
    // Traced: three targets are held, the second C2 is skipped, C4 and C5 bring the list to five,
    // and C6 and C7 find it full.
    const std::vector<std::string> five{"C1-甲-處", "C2-乙-處", "C3-丙-處", "C4-丁-處", "C5-戊-處"};
    EXPECT_EQ(targets()->myTag->tags(), five);
    EXPECT_EQ(form->draft().personList, five);
    // Compares the complete list of overlays, so one message for each refused target would fail.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{SongForm::kTooManyTargets});
    // The row grows by one kTagStep per tag held, here five, and shrinks again as tags go.
    EXPECT_EQ(form->targetsRowHeight(), SongForm::kTargetsRowHeight + 5 * SongForm::kTagStep);
    // ✕ on the second tag removes the second target.
    targets()->myTag->layoutIfNeeded();
    ASSERT_TRUE(driver().tap("刪除C2-乙-處"));
    // The tag's own delete button must take the matching entry out of the draft and leave the
    // others in order.
    EXPECT_EQ(form->draft().personList, (std::vector<std::string>{"C1-甲-處", "C3-丙-處", "C4-丁-處", "C5-戊-處"}));
    EXPECT_EQ(form->targetsRowHeight(), SongForm::kTargetsRowHeight + 4 * SongForm::kTagStep);
    // A switch empties the list once and the type follows the button.
    ASSERT_TRUE(driver().tap("部門"));
    EXPECT_TRUE(form->draft().personList.empty());
    // "2" stands for departments, where the voice test above files "1" for persons.
    EXPECT_EQ(form->draft().targetType, "2");
    EXPECT_EQ(form->targetsRowHeight(), SongForm::kTargetsRowHeight);
}

TEST_F(SongRequestFormTest, ADepartmentTextWishHasNoNameAndNoMissingNumber) {
    // Replaces the login from SetUp with one whose mobile number is empty. It comes before open()
    // because the form shows the number as soon as it opens.
    loginAs("A0001", "test-token", {{"mobilePhone", ""}, {"telephone", "5678"}});
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(screenShows(SongForm::kNoMobile)) << driver().screen();
    ASSERT_TRUE(driver().tap("部門"));
    form->jumpWithRow({"D01-資訊處"});
    // In department mode the targets go into apartmentList, and a target has two parts, number and
    // department, with no name between them.
    EXPECT_EQ(form->draft().apartmentList, std::vector<std::string>{"D01-資訊處"});
    ASSERT_NO_FATAL_FAILURE(fill("小幸運", "田馥甄", "2027-01-05"));
    // The written wish is not cut at its 70-character hint.
    std::string longWish;
    // Makes 80 characters, ten over the hint, by appending one whole character at a time; counted
    // in bytes the text is longer still.
    for (int i = 0; i < 80; ++i) longWish += "祝";
    ASSERT_TRUE(driver().type(wish()->wordTextField, longWish).ok);
    ASSERT_TRUE(driver().tap("我要點歌"));
    // Must be read before settle(), while the request is still under way.
    EXPECT_FALSE(form->sendButton()->isEnabled());  // off while it runs
    settle();
    const auto filed = sent(SongForm::kSubmitPath);
    ASSERT_EQ(filed.size(), 1u);
    const Json body = filed[0].json()->at("requestSong");
    // A department has no targetName key at all, rather than an empty one.
    EXPECT_EQ(body.at("targetList"), Json::array({{{"targetNo", "D01"}, {"targetDept", "資訊處"}}}));
    EXPECT_EQ(body.at("wishes"), longWish);
    EXPECT_EQ(body.at("wishType"), "A");
    EXPECT_EQ(body.at("wishLength"), "");
    // kNoMobile is text for the screen and must not travel as a number; with no mobile the key is
    // left out.
    EXPECT_FALSE(body.contains("requestMobilePhone"));
    EXPECT_TRUE(sent("hr/voiceUpload.action").empty());
}

TEST_F(SongRequestFormTest, ThePlayDateComesFromTwoDaysToAYearAhead) {
    ASSERT_NO_FATAL_FAILURE(open());
    wish()->playTimeF->setText("2027-01-05");
    ASSERT_TRUE(driver().tap(wish()->playTimeF));
    EXPECT_TRUE(wish()->playTimeF->text().empty());  // opening clears the day chosen before
    auto picker = wish()->datePicker()->datePicker();
    ASSERT_TRUE(picker);
    const double now = Date::now().timeIntervalSince1970();
    // The bounds are compared with the present moment, so an hour of tolerance is allowed.
    EXPECT_NEAR(picker->minimumDate()->timeIntervalSince1970() - now, 2 * 86400, 3600);
    // A year ahead may be 365 or 366 days, so the tolerance here is a day wider than for the
    // minimum.
    EXPECT_NEAR(picker->maximumDate()->timeIntervalSince1970() - now, 365 * 86400, 86400 + 3600);
    wish()->datePicker()->cancel();
    // Cancelling does not bring back the day that opening the picker cleared.
    EXPECT_TRUE(wish()->playTimeF->text().empty());
}

// The play day is the campus day picked, from two days to a year after now at the
// campus, on a device in any zone at any hour.
TEST_F(SongRequestFormTest, ThePlayDayIsTheCampusDayPickedInEveryZone) {
    // The campus is eight hours ahead of GMT. At 3:00 GMT it is 11:00 on the 14th there, so the
    // earliest day is the 16th; at 16:00 GMT it is midnight on the 15th, so the whole range moves
    // on by a day.
    struct Row {
        int gmtHour;
        const char *offered, *earliest;
    };
    // 2026-12-14 at these hours of GMT is the 14th or already the 15th at the campus.
    const Row rows[] = {{3, "(2026-12-16 … 2027-12-14)", "2026-12-16"},
                        {16, "(2026-12-17 … 2027-12-15)", "2026-12-17"},
                        {23, "(2026-12-17 … 2027-12-15)", "2026-12-17"}};
    // Runs the body for one device moment after another. The row is looked up by the GMT hour
    // alone, because the device's zone must make no difference to the days offered.
    onEachPickingDevice(clock(), "2026-12-14", [&](const DeviceMoment& moment) {
        const Row* row =
            std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.gmtHour == moment.gmtHour; });
        // An hour missing from the table stops here, before row is read.
        ASSERT_NE(row, std::end(rows));
        // Makes a new form for each moment, so the range is worked out from that moment's clock.
        open();
        ASSERT_TRUE(driver().tap(wish()->playTimeF));
        auto picker = wish()->datePicker()->datePicker();
        ASSERT_TRUE(picker);
        const std::string shown = driver().screen();
        EXPECT_NE(shown.find(row->offered), std::string::npos) << shown;
        // The 20th lies inside the range of all three rows, so it must come back unchanged in any
        // zone.
        ASSERT_TRUE(driver().pickDate(picker, "2026-12-20"));
        ASSERT_TRUE(driver().tap("確定"));
        EXPECT_EQ(wish()->playTimeF->text(), "2026-12-20");
        ASSERT_TRUE(driver().tap(wish()->playTimeF));
        ASSERT_TRUE(driver().pickDate(wish()->datePicker()->datePicker(), "2026-12-01"));  // held at the earliest day
        ASSERT_TRUE(driver().tap("確定"));
        // The 1st lies before each earliest day, so the picker holds at its minimum: at 3:00 GMT
        // the field reads 2026-12-16.
        EXPECT_EQ(wish()->playTimeF->text(), row->earliest);
    });
}

}  // namespace
}  // namespace hv::test
