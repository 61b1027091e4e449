/*
 * Drives the real downloads page by tapping the texts it shows, then checks the screen, the
 * download centre's records, the files on disk and what the fake server was sent. A saved record
 * list and the finished files are written first, and open() then logs in and shows the page over
 * them. The centre is shared by page and test, so a tap on one side can be checked through the
 * other. Tests that need another list or file must write it before calling open().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "learning/offline/DownloadsViewController.h"
#include "learning/offline/FileCacheCenter.h"
#include "learning/study/CourseAvPlayerViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFile.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "tests/learning/DownloadsFixture.h"
#include "tests/learning/SampleMovie.h"

namespace {

using hv::Json;
using State = CacheFileRecord::State;

// One entry of the saved list. The size is fixed at 2097152 bytes, which is 2 x 1048576 and so
// reads "2.00MB" on the page.
Json stored(long long id, const char* name, const char* type, const char* url, int state, double percent = 0) {
    return Json{{"fileInfoId", id},      {"fileName", name},   {"fileType", type}, {"downLoadUrl", url},
                {"fileSize", 2097152},   {"downLoadProcess", percent}, {"downLoadState", state}};
}

// The downloads page over a centre whose list an earlier run left: a finished video
// and document, a paused and a failed document, one that was still downloading.
class DownloadsPageTest : public hv::test::DownloadsFixture {
protected:
    // The base constructor has already reset the centre, so the list written here is what it finds
    // when a test first asks for it.
    DownloadsPageTest() {
        const Json list = Json::array({stored(1, "第一章 影片", "2", "v/1.mp4", State::Finished, 100),
                                       stored(2, "第二章 講義", "3", "d/2.pdf", State::Finished, 100),
                                       stored(3, "第三章 守則", "3", "d/3.pdf", State::Paused, 37.5),
                                       stored(4, "第四章 附錄", "3", "d/4.pdf", State::Failed, 10),
                                       stored(5, "第五章 總結", "3", "d/5.pdf", State::Downloading, 50)});
        hv::Folders::writeFileAtomically(FileCacheCenter::recordFile(), hv::KeyedArchive::archive(list));
        // Only the two finished records get a file. The throwaway record is there to work out the
        // path, so its id and address must match the stored entry or the centre would look
        // elsewhere.
        for (long long id : {1, 2}) {
            CacheFileRecord record;
            record.fileInfoId = id;
            record.downLoadUrl = id == 1 ? "v/1.mp4" : "d/2.pdf";
            // The temporary stream closes at the end of the statement, so the bytes are on disk
            // before the page opens. The clip lasts 120000 ms, the "02:00" the player shows.
            std::ofstream(record.localUrl(), std::ios::binary) << (id == 1 ? hv::test::sampleMovie(120000) : std::string("%PDF-1.4"));
        }
    }
    std::shared_ptr<DownloadsViewController> open() {
        loginAs("A0001");
        auto page = std::dynamic_pointer_cast<DownloadsViewController>(
            hv::Storyboard::storyboardWithName("Direct")->instantiateViewControllerWithIdentifier("DownLoadViewController"));
        window_ = show(page);
        settle();
        return page;
    }
    // Taps the finished video, whose study the server gives as `study`; the player shown.
    std::shared_ptr<CourseAvPlayerViewController> playVideo(DownloadsViewController& page, const Json& study) {
        // Both answers must be in place before the tap, which sends the first request. Null comes
        // back when the tap fails, nothing is presented, or what is presented is not the player.
        Json file = study;
        // These keys overwrite the same ones in `study`, so a caller sets only the progress
        // values.
        file.update(Json{{"fileInfoId", 1}, {"coursewareNo", "KJ001"}, {"coursewareListId", 61}});
        answerAction("queryIosStudyDetail.action", Json{{"file", file}}, "POST");
        answerAction("updateCoursewareListUserStuLog.action", Json{{"courseList", Json::array()}}, "POST");
        if (!driver().tap("第一章 影片").ok) return nullptr;
        settle();
        auto* shown = page.presentedViewController();
        return shown ? std::dynamic_pointer_cast<CourseAvPlayerViewController>(shown->shared_from_this()) : nullptr;
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(DownloadsPageTest, SplitsFinishedFromUnfinishedWithTheirStates) {
    auto page = open();
    EXPECT_EQ(page->title(), "我的下載");
    ASSERT_EQ(page->finished().size(), 2u);
    ASSERT_EQ(page->waiting().size(), 3u);
    EXPECT_EQ(page->waiting()[2].downLoadState, State::Paused);  // left downloading by the last run
    EXPECT_EQ(DownloadsViewController::stateText(page->waiting()[0]), "暫停");
    EXPECT_EQ(DownloadsViewController::stateText(page->waiting()[1]), "發生錯誤");
    EXPECT_EQ(DownloadsViewController::progressText(page->waiting()[0]), "37.50%");
    EXPECT_EQ(DownloadsViewController::sizeText(page->waiting()[0]), "2.00MB");
    CacheFileRecord loading;
    loading.downLoadState = State::Downloading;
    // The first element fixes the pair type for the second. 524288 bytes a second stays in KB,
    // while 1572864 is past 1048576 and is shown in MB.
    for (auto [rate, text] : {std::pair{512.0 * 1024, "512.00KB/S"}, {1.5 * 1048576, "1.50MB/S"}}) {
        loading.downLoadRate = rate;
        EXPECT_EQ(DownloadsViewController::stateText(loading), text);
    }
    // Both arguments are in G: half of one is shown as 0.5 x 1024 = 512M, while 3.25 keeps its
    // unit.
    EXPECT_EQ(DownloadsViewController::spaceText(0.5, 20), "可用512.00M,共20.00G");
    EXPECT_EQ(DownloadsViewController::spaceText(3.25, 20), "可用3.25G,共20.00G");
}

TEST_F(DownloadsPageTest, AnUnfinishedRowResumesOnlyWithNetworkAndSpace) {
    auto page = open();
    ASSERT_TRUE(driver().tap("未完成").ok);
    setNetwork(0);
    ASSERT_TRUE(driver().tap("第三章 守則").ok);
    EXPECT_EQ(overlayTexts().back(), "無可用的網絡連接！");
    setNetwork(2);
    // 268435456 bytes would hold this 2097152-byte record and the 206158430 the centre keeps free,
    // so the refusal is the page's own, stricter limit.
    hv::DiskSpace::pretendAvailable(std::uint64_t(0.25 * (1 << 30)));
    ASSERT_TRUE(driver().tap("第三章 守則").ok);
    EXPECT_EQ(overlayTexts().back(), DownloadsViewController::kLowSpace);
    // Both refusals came before any request, unlike the centre's own pause, which waits for the
    // first progress report.
    EXPECT_TRUE(server().requests(filePath("d/3.pdf")).empty());
    hv::DiskSpace::pretendAvailable(std::uint64_t(1) << 30);
    serveFile("d/3.pdf", "%PDF-1.4 chapter three");
    ASSERT_TRUE(driver().tap("第三章 守則").ok);
    // The transfer ends on the run loop, so the loop has to turn; after ten seconds without a
    // finish the test fails instead of hanging.
    ASSERT_TRUE(hv::RunLoop::main().runUntil(
        [&] { return FileCacheCenter::shared().queryDownloadState(3) == State::Finished; }, hv::Seconds(10)));
    EXPECT_EQ(page->finished().size(), 3u);  // the page follows the finished notice
}

TEST_F(DownloadsPageTest, EditingSelectsAllAndDeletesRecordsWithTheirFiles) {
    auto page = open();
    // Taken now because the record, and with it the path, is gone after the deletion.
    const std::string video = FileCacheCenter::shared().recordOf(1)->localUrl();
    ASSERT_TRUE(driver().tap("編輯").ok);
    EXPECT_FALSE(driver().tap("刪除").ok);  // nothing chosen: the button refuses
    ASSERT_TRUE(driver().tap("全選").ok);
    EXPECT_TRUE(driver().tap("取消全選").ok);
    // Finding this text again shows that cancelling put the button back; the tap chooses every row
    // once more for the deletion.
    ASSERT_TRUE(driver().tap("全選").ok);
    ASSERT_TRUE(driver().tap("刪除").ok);
    EXPECT_TRUE(page->finished().empty());
    EXPECT_FALSE(FileCacheCenter::shared().checkFileIsExists(1));
    EXPECT_FALSE(FileCacheCenter::shared().checkFileIsExists(2));
    // Record 3 is on the unfinished list, which choosing all on the finished list must not touch.
    EXPECT_TRUE(FileCacheCenter::shared().checkFileIsExists(3));
    EXPECT_FALSE(std::filesystem::exists(video));
}

TEST_F(DownloadsPageTest, AFinishedVideoAsksForTheStudyThenPlaysFromTheDevice) {
    auto page = open();
    auto player = playVideo(*page, Json{{"playTime", 125900}, {"studyRate", 40}, {"studyLength", 1000}});
    auto asked = sentAction("queryIosStudyDetail.action");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ((*asked[0].json())["cid"], 1);
    EXPECT_EQ((*asked[0].json())["userNo"], "A0001");
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->player()->isLocal());
    // The start comes from the server's figures: 40% of 125900 ms is 50.36 s, so 00:50. Taking 40%
    // of the clip's own 120 s would give 00:48.
    EXPECT_EQ(player->timeLabel()->text(), "播放中 00:50 / 02:00");
    driver().advance(10);
    ASSERT_TRUE(driver().tap("完成").ok);
    settle();
    auto report = sentAction("updateCoursewareListUserStuLog.action");
    ASSERT_EQ(report.size(), 1u);
    // The 1000 ms already studied plus the ten seconds just played.
    EXPECT_EQ((*report[0].json())["studyTime"], 11000);
    EXPECT_EQ((*report[0].json())["coursewareNo"], "KJ001");
}

// A download cut short plays to its last frame that can be read and stops there; the
// report carries where it stopped.
TEST_F(DownloadsPageTest, ADownloadCutShortStopsAtItsLastReadableFrame) {
    // With its index at the front, the clip still gives its full length of 02:00 after the end is
    // cut away.
    const std::string whole = hv::VideoFile::makeClip(120000, 320, 240, 0, {.indexFirst = true, .grainy = true});
    const std::string cut = whole.substr(0, whole.size() * 2 / 5);
    auto video = hv::VideoFile::inspect(hv::VideoFile::Pieces{{0, whole}}, -1, nullptr);
    ASSERT_TRUE(video);
    // Worked out from the whole clip's index and the cut size, because the last readable second
    // depends on how the frames are laid out in bytes.
    const int stopsAt = int(video->secondsReadable(std::int64_t(cut.size())));
    ASSERT_GT(stopsAt, 10);
    // The expected label below has its minutes fixed at 00, so the stop must fall within the first
    // minute; the 110 seconds played then run well past it.
    ASSERT_LT(stopsAt, 60);
    std::ofstream(FileCacheCenter::shared().recordOf(1)->localUrl(), std::ios::binary | std::ios::trunc) << cut;
    auto page = open();
    auto player = playVideo(*page, Json{{"playTime", 120000}, {"studyRate", 0}, {"studyLength", 0}});
    ASSERT_TRUE(player);
    EXPECT_EQ(player->timeLabel()->text(), "播放中 00:00 / 02:00");
    driver().advance(110);
    char expected[48];
    std::snprintf(expected, sizeof expected, "暫停中 00:%02d / 02:00", stopsAt);
    EXPECT_EQ(player->timeLabel()->text(), expected);
    ASSERT_TRUE(driver().tap("完成").ok);
    settle();
    auto report = sentAction("updateCoursewareListUserStuLog.action");
    ASSERT_EQ(report.size(), 1u);
    // A whole percentage of the full 120 s, not of the readable part: a stop at 48 s would report
    // 40.
    EXPECT_EQ((*report[0].json())["studyRate"], stopsAt * 100 / 120);
}

// The pager swiped by hand: the segment follows the list in sight, back to the first one
// too, so editing and deleting act on the list the person sees.
TEST_F(DownloadsPageTest, SwipingThePagerChoosesTheListThatEditingActsOn) {
    open();
    // The screen text puts asterisks around the selected segment.
    auto chosen = [&](const char* segment) { return driver().screen().find(std::string("*") + segment + "*") != std::string::npos; };
    ASSERT_TRUE(driver().turnPage("第一章 影片", true).ok);
    EXPECT_TRUE(chosen("未完成"));
    ASSERT_TRUE(driver().turnPage("第三章 守則", false).ok);
    EXPECT_TRUE(chosen("已完成"));
    ASSERT_TRUE(driver().turnPage("第一章 影片", true).ok);
    ASSERT_TRUE(driver().tap("編輯").ok);
    ASSERT_TRUE(driver().tap("全選").ok);
    ASSERT_TRUE(driver().tap("刪除").ok);
    // All three unfinished records go whatever their state, and finished record 1 stays, so the
    // deletion followed the swipe.
    for (long long id : {3, 4, 5}) EXPECT_FALSE(FileCacheCenter::shared().checkFileIsExists(id)) << id;
    EXPECT_TRUE(FileCacheCenter::shared().checkFileIsExists(1));
}

// A kept picture chapter opens in the photo browser from the device: it asks for no
// study and never reaches the reader, which takes only PDFs.
TEST_F(DownloadsPageTest, AFinishedPictureOpensInThePhotoBrowser) {
    // Replaces the constructor's list before this test first uses the centre, so the picture is
    // the only record.
    hv::Folders::writeFileAtomically(
        FileCacheCenter::recordFile(),
        hv::KeyedArchive::archive(Json::array({stored(6, "配電圖", "1", "p/plan.png", State::Finished, 100)})));
    CacheFileRecord record;
    record.fileInfoId = 6;
    record.downLoadUrl = "p/plan.png";
    std::ofstream(record.localUrl(), std::ios::binary) << picture();
    auto page = open();
    ASSERT_TRUE(driver().tap("配電圖").ok);
    settle();
    EXPECT_FALSE(page->presentedViewController());
    // The browser is pushed, not presented, hence the empty check above. 4 is the width of the
    // picture() bytes; 0 would mean no browser or no image.
    EXPECT_EQ(widthOfPictureShownOver(*page), 4);
    EXPECT_TRUE(sentAction("queryIosStudyDetail.action").empty());
}

}  // namespace
