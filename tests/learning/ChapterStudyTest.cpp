#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <cmath>
#include <limits>

#include "learning/detail/CoursewareDetailViewController.h"
#include "learning/detail/FileInfoModel.h"
#include "learning/study/CourseAvPlayerViewController.h"
#include "learning/study/StudyProgress.h"
#include "platform/foundation/Device.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/learning/StudyFixture.h"
#include "tests/learning/SampleMovie.h"

namespace {

using hv::Json;

FileInfoModel studied(long long playTime, long long rate, long long length = 0) {
    FileInfoModel file;
    file.playTime = playTime;
    file.studyRate = rate;
    file.studyLength = length;
    return file;
}

TEST(StudyProgressTest, ResumePointsAndPages) {
    EXPECT_DOUBLE_EQ(StudyProgress::startSeconds(studied(125900, 40)), 50);
    EXPECT_DOUBLE_EQ(StudyProgress::startSeconds(studied(125000, 50)), 62.5);
    EXPECT_DOUBLE_EQ(StudyProgress::startSeconds(studied(999, 80)), 0);
    EXPECT_DOUBLE_EQ(StudyProgress::startSeconds(studied(600000, 100)), 600);
    struct Page { int count; long long rate; int page; };
    for (auto c : {Page{0, 50, 1}, Page{37, 50, 19}, Page{20, 36, 8}, Page{20, 35, 7}, Page{10, 30, 3},
                   Page{10, 0, 1}, Page{20, 100, 20}})
        EXPECT_EQ(StudyProgress::pageToOpen(c.count, c.rate), c.page) << c.count << " pages at " << c.rate;
}

TEST(StudyProgressTest, AReportNeverLowersTheRateAndStopsAtThePlayingTime) {
    struct Case { double share; double played; long long rate; long long length; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto c : {Case{45.6, 20000, 60, 60000}, Case{80, 5000, 80, 55000}, Case{-3, -100, 60, 50000},
                   Case{nan, 1000, 60, 51000}, Case{250, 0, 100, 50000}}) {
        auto file = studied(60000, 60, 50000);
        StudyProgress::fold(file, c.share, c.played);
        EXPECT_EQ(file.studyRate, c.rate) << c.share;
        EXPECT_EQ(file.studyLength, c.length) << c.played;
    }
}

TEST(StudyProgressTest, VideoExtensionsInAnyCase) {
    for (auto [url, video] : {std::pair{"a/b.mp4", true}, {"a/B.MP4", true}, {"x.M4v", true}, {"a.3gp", true},
                              {"a.m3u8", false}, {"a.pdf", false}, {"mp4", false}, {"a.mp4/b", false}})
        EXPECT_EQ(StudyProgress::isPlayableVideo(url), video) << url;
}

// The courseware page with one streamed video chapter of 200 seconds, studied to 10 %.
class ChapterStudyTest : public hv::test::StudyFixture {
protected:
    std::shared_ptr<CoursewareDetailViewController> open(const std::string& url,
                                                         const std::string& bytes = hv::test::sampleMovie(200000)) {
        Json chapter{{"fileInfoId", 7}, {"fileName", "第一章"}, {"fileUrl", url}, {"type", "2"},
                     {"playTime", 200000}, {"studyRate", 10}, {"studyLength", 4000}, {"coursewareListId", 70},
                     {"isAllowClientCache", "Y"}};
        Json reported = chapter;
        reported["studyRate"] = 25;
        reported["studyLength"] = 24000;
        serveFile(url, bytes);
        return openDetail(chapter, reported);
    }
    std::shared_ptr<CourseAvPlayerViewController> player(CoursewareDetailViewController& vc) {
        return presentedOn<CourseAvPlayerViewController>(vc);
    }
    // Taps the chapter; the player it opens, if any.
    std::shared_ptr<CourseAvPlayerViewController> playFirstChapter(CoursewareDetailViewController& vc) {
        if (!driver().tapRow(vc.tableView(), CoursewareDetailViewController::Chapters, 0).ok) return nullptr;
        settle();
        return player(vc);
    }
};

TEST_F(ChapterStudyTest, AVideoPlaysFromItsResumePointAndReportsTheTimeReallyPlayed) {
    setNetwork(2);
    auto vc = open("a/1.mp4");
    auto shown = playFirstChapter(*vc);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->timeLabel()->text(), "播放中 00:20 / 03:20");
    driver().advance(15);
    ASSERT_TRUE(driver().tap("暫停").ok);
    driver().advance(30);  // paused: not counted
    ASSERT_TRUE(driver().tap("播放").ok);
    driver().advance(5);
    ASSERT_TRUE(driver().tap("前進10秒").ok);  // the stretch before the seek still counts
    driver().advance(10);
    EXPECT_EQ(shown->timeLabel()->text(), "播放中 01:00 / 03:20");
    ASSERT_TRUE(driver().tap("完成").ok);
    settle();
    auto sent = sentAction("updateCoursewareListUserStuLog.action");
    ASSERT_EQ(sent.size(), 1u);
    Json body = *sent[0].json();
    EXPECT_EQ(body["studyTime"], 4000 + 30000);
    EXPECT_EQ(body["studyRate"], 30);
    EXPECT_EQ(body["coursewareListId"], 70);
    EXPECT_EQ(body["coursewareNo"], "KJ001");
    EXPECT_TRUE(body["stuLogId"].is_null());
    EXPECT_EQ(vc->wareList()[0].studyRate, 25);  // the server's chapters replace the page's
}

// A streamed video cannot be read on without the network: it stalls, and the stall is
// not study time; once the network is back it plays on.
TEST_F(ChapterStudyTest, AStreamedVideoStallsWithoutTheNetworkAndTheStallIsNotCounted) {
    setNetwork(2);
    auto vc = open("a/1.mp4");
    auto shown = playFirstChapter(*vc);
    ASSERT_TRUE(shown);
    driver().advance(2);
    setNetwork(0);
    driver().advance(5);
    EXPECT_EQ(shown->timeLabel()->text(), "緩衝中 00:22 / 03:20");
    EXPECT_NE(driver().screen().find(CourseAvPlayerViewController::kLoadingText), std::string::npos) << driver().screen();
    setNetwork(2);
    driver().advance(3);
    EXPECT_EQ(shown->timeLabel()->text(), "播放中 00:25 / 03:20");
    ASSERT_TRUE(driver().tap("完成").ok);
    settle();
    auto sent = sentAction("updateCoursewareListUserStuLog.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ((*sent[0].json())["studyTime"], 4000 + 5000);
}

// A stream that comes slower than it plays waits where its bytes end, buffering, not
// paused: the loading shows and 暫停 still pauses; the bytes arriving play it on by
// itself, and the wait is not study time.
TEST_F(ChapterStudyTest, AStreamSlowerThanItPlaysWaitsWhereItsBytesEndAndPlaysOnWhenTheyCome) {
    setNetwork(2);
    // 200 seconds in 60 frames through 2 MB: the first range a player reads holds 7 of
    // them, to 23.338 s (7 x 3.334 s).
    const std::string clip = hv::VideoFile::makeClip(200000, 96, 64, 2 << 20, {.spread = true});
    auto vc = open("a/1.mp4", clip);
    std::atomic<bool> delivering{false};
    server().answer("GET", filePath("a/1.mp4"), [&](const hv::test::RecordedRequest& r) {
        // The range after the first (the index, at the end, comes at once) waits.
        const std::string next = "bytes=" + std::to_string(hv::MediaPlayer::kProbeBytes) + "-";
        if (!delivering && r.header("Range").value_or("").starts_with(next))
            return hv::test::FakeResponse{503, "", "text/plain"};
        return hv::test::rangeOf(clip, r);
    });
    auto shown = playFirstChapter(*vc);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->timeLabel()->text(), "播放中 00:20 / 03:20");
    driver().advance(10);
    const std::string waiting = driver().screen();
    EXPECT_EQ(shown->timeLabel()->text(), "緩衝中 00:23 / 03:20");
    EXPECT_NE(waiting.find(CourseAvPlayerViewController::kLoadingText), std::string::npos) << waiting;
    EXPECT_NE(waiting.find("button: 暫停"), std::string::npos) << waiting;
    EXPECT_EQ(waiting.find("button: 播放"), std::string::npos) << "no start button while it waits\n" << waiting;
    // Paused while waiting: paused, and the bytes arriving do not play it.
    ASSERT_TRUE(driver().tap("暫停").ok);
    EXPECT_EQ(shown->timeLabel()->text(), "暫停中 00:23 / 03:20");
    EXPECT_EQ(driver().screen().find(CourseAvPlayerViewController::kLoadingText), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("播放").ok);
    EXPECT_EQ(shown->timeLabel()->text(), "緩衝中 00:23 / 03:20");
    // The stream delivers again: the player's next ask brings the bytes, and it plays on.
    settle();
    delivering = true;
    driver().advance(2);  // the player asks again two seconds on
    settle();
    EXPECT_EQ(shown->timeLabel()->text(), "播放中 00:23 / 03:20");
    driver().advance(5);
    EXPECT_EQ(shown->timeLabel()->text(), "播放中 00:28 / 03:20");
    EXPECT_EQ(driver().screen().find(CourseAvPlayerViewController::kLoadingText), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("完成").ok);
    settle();
    auto sent = sentAction("updateCoursewareListUserStuLog.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ((*sent[0].json())["studyTime"], 4000 + 3338 + 5000);
}

TEST_F(ChapterStudyTest, OnMobileDataTheWarningsGoBackStillReports) {
    setNetwork(1);
    auto vc = open("a/1.mp4");
    ASSERT_TRUE(driver().tapRow(vc->tableView(), CoursewareDetailViewController::Chapters, 0).ok);
    settle();
    ASSERT_TRUE(driver().tapAlertButton("返回").ok);
    settle();
    ASSERT_FALSE(vc->presentedViewController());
    ASSERT_EQ(sentAction("updateCoursewareListUserStuLog.action").size(), 1u);
    EXPECT_EQ((*sentAction("updateCoursewareListUserStuLog.action")[0].json())["studyTime"], 4000);
}

TEST_F(ChapterStudyTest, AVideoOfAnotherFormatDoesNotOpen) {
    setNetwork(2);
    auto vc = open("a/1.avi");
    ASSERT_TRUE(driver().tapRow(vc->tableView(), CoursewareDetailViewController::Chapters, 0).ok);
    settle();
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_EQ(overlayTexts().back(), "⋯⋯-_-# 不支持此種文件格式！");
}

// The system version is the device's: put back what the test changed.
struct SystemVersionScope {
    explicit SystemVersionScope(const char* version) : before(hv::Device::systemVersion()) {
        hv::Device::setSystemVersion(version);
    }
    ~SystemVersionScope() { hv::Device::setSystemVersion(before); }
    std::string before;
};

TEST_F(ChapterStudyTest, OnOlderSystemsAFailedVideoStillReportsWhatWasWatchedAndSaysWhy) {
    SystemVersionScope older("7.1");
    setNetwork(1);  // the older player asks nothing before mobile data
    auto vc = open("a/1.mp4", "no movie in here");
    ASSERT_TRUE(driver().tapRow(vc->tableView(), CoursewareDetailViewController::Chapters, 0).ok);
    settle();
    driver().advance(1);
    settle();
    EXPECT_FALSE(vc->presentedViewController());
    ASSERT_EQ(sentAction("updateCoursewareListUserStuLog.action").size(), 1u);
    EXPECT_EQ((*sentAction("updateCoursewareListUserStuLog.action")[0].json())["studyTime"], 4000);
    EXPECT_EQ(overlayTexts().back(), "無法讀取的媒體文件");
}

// A movie header that says 200 seconds with no frames behind it, and a real clip whose
// frames are zeroed: neither plays, so neither earns study time.
TEST_F(ChapterStudyTest, AVideoThatDoesNotDecodeFailsBeforePlayingAndEarnsNoStudyTime) {
    std::string header;
    auto put = [&header](std::uint64_t v, int w) {
        for (int i = w - 1; i >= 0; --i) header.push_back(char((v >> (8 * i)) & 0xff));
    };
    put(116, 4);
    header += "moov";
    put(108, 4);
    header += "mvhd";
    put(0, 12);
    put(1000, 4);
    put(200000, 4);
    header.append(80, '\0');
    std::string zeroed = hv::test::sampleMovie(200000);
    const auto data = zeroed.find("mdat"), movie = zeroed.find("moov");
    ASSERT_TRUE(data != std::string::npos && movie != std::string::npos && movie > data + 8);
    std::fill(zeroed.begin() + std::ptrdiff_t(data + 4), zeroed.begin() + std::ptrdiff_t(movie - 4), '\0');

    for (const auto& [what, bytes] : {std::pair<const char*, std::string>{"header only", header}, {"frames zeroed", zeroed}}) {
        setNetwork(2);
        auto vc = open("a/1.mp4", bytes);
        ASSERT_TRUE(driver().tapRow(vc->tableView(), CoursewareDetailViewController::Chapters, 0).ok) << what;
        settle();
        auto shown = player(*vc);
        ASSERT_TRUE(shown) << what;
        EXPECT_NE(driver().screen().find("無法播放：無法讀取的媒體文件"), std::string::npos) << what << driver().screen();
        driver().tap("播放");  // a person tries: nothing plays
        driver().advance(30);
        ASSERT_TRUE(driver().tap("完成").ok) << what;
        settle();
        auto sent = sentAction("updateCoursewareListUserStuLog.action");
        ASSERT_FALSE(sent.empty()) << what;
        EXPECT_EQ((*sent.back().json())["studyTime"], 4000) << what;
        EXPECT_EQ((*sent.back().json())["studyRate"], 10) << what;
    }
}

// A picture chapter is looked at in the photo browser: it never reaches the reader and
// credits no study.
TEST_F(ChapterStudyTest, APictureChapterOpensInThePhotoBrowserAndReportsNothing) {
    setNetwork(2);
    serveFile("a/plan.png", picture());
    const Json chapter{{"fileInfoId", 8}, {"fileName", "配電圖"},  {"fileUrl", "a/plan.png"},       {"type", "1"},
                       {"fileSize", 74},  {"coursewareListId", 80}, {"isAllowClientCache", "Y"}};
    auto vc = openDetail(chapter, chapter);
    ASSERT_TRUE(driver().tapRow(vc->tableView(), CoursewareDetailViewController::Chapters, 0).ok);
    settle();
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_EQ(widthOfPictureShownOver(*vc), 4);
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    EXPECT_TRUE(sentAction("updateCoursewareListUserStuLog.action").empty());
}

}  // namespace
