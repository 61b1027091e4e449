/*
 * Drives the shared download centre against a fake server and checks three things: the state of
 * each file, the number of tasks in hand, and the bytes left on disk. Tests hand a chapter to the
 * centre through queue() and call settle() to let pending transfers run out. States read before
 * settle() show how the two download slots are shared out, and states read after it show the
 * outcome. The centre is one shared object, so queued files compete for the same slots and the
 * order of queue() calls decides who waits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "learning/offline/CacheFileRecord.h"
#include "learning/offline/FileCacheCenter.h"
#include "platform/core/NotificationCenter.h"
#include "tests/learning/DownloadsFixture.h"

namespace {

using State = CacheFileRecord::State;

// A file that can't be opened reads as an empty string, because the iterator of a failed stream
// equals the end iterator. A missing download therefore shows up as a failed comparison and not as
// an exception.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FileCacheCenterTest : public hv::test::DownloadsFixture {
protected:
    // Looked up on each call and not kept, so that the restart test reaches the centre as it
    // stands after resetForTesting().
    FileCacheCenter& centre() { return FileCacheCenter::shared(); }
    // Acts like a press on the file's control, so the effect depends on the current state. A new,
    // failed or paused file starts or waits for a slot, a downloading one pauses, and a waiting or
    // finished one stays as it is.
    void queue(long long id, const std::string& url) { centre().dealFile(CacheFileRecord::forFile(chapter(id, url))); }
    // An id that was never queued gives State::None, as the check on 99 shows.
    int state(long long id) { return centre().queryDownloadState(id); }
};

TEST_F(FileCacheCenterTest, TwoDownloadAtATimeTheOthersWaitAndAllFinishInTheirOwnFiles) {
    serveFile("a/one.pdf", "first");
    serveFile("b/two.mp4", "second");
    serveFile("c/three.pdf", "third");
    int finished = 0;
    auto token = hv::NotificationCenter::defaultCenter().addObserver(FileCacheCenter::kFinishedNotice,
                                                                     [&](const hv::Notification&) { ++finished; });
    // The states are read before settle(), while no transfer has ended. Files 1 and 2 take the two
    // slots and 3 waits, and the task count of 3 shows that waiting files are counted too.
    queue(1, "a/one.pdf");
    queue(2, "b/two.mp4");
    queue(3, "c/three.pdf");
    EXPECT_EQ(state(1), State::Downloading);
    EXPECT_EQ(state(2), State::Downloading);
    EXPECT_EQ(state(3), State::Waiting);
    EXPECT_EQ(centre().getCurrentTaskNum(), 3);
    settle();
    for (long long id : {1, 2, 3}) EXPECT_EQ(state(id), State::Finished) << id;
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(centre().getCurrentTaskNum(), 0);
    EXPECT_EQ(fileBytes(centre().recordOf(2)->localUrl()), "second");
    // The local name is the file id with the extension of the url, so id 2 with b/two.mp4 becomes
    // 2.mp4.
    EXPECT_EQ(std::filesystem::path(centre().recordOf(2)->localUrl()).filename(), "2.mp4");
    EXPECT_EQ(state(99), State::None);
    // The observer holds a reference to the local counter, so it has to be removed before the test
    // returns.
    hv::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(FileCacheCenterTest, ChaptersOfOneFileNameKeepTheirOwnFilesAndDeletingOneLeavesTheOther) {
    serveFile("kj001/intro.pdf", "fire");
    serveFile("kj002/intro.pdf", "rules");
    queue(11, "kj001/intro.pdf");
    queue(12, "kj002/intro.pdf");
    settle();
    // The paths are copied out before the deletion, because the record of 11 can't be relied on
    // afterwards to tell where its file was.
    const std::string first = centre().recordOf(11)->localUrl(), second = centre().recordOf(12)->localUrl();
    ASSERT_NE(first, second);
    EXPECT_EQ(fileBytes(first), "fire");
    EXPECT_EQ(fileBytes(second), "rules");
    centre().deleteFiles({11});
    EXPECT_FALSE(centre().checkFileIsExists(11));
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(fileBytes(second), "rules");
}

TEST_F(FileCacheCenterTest, OnlyACompleteSuccessfulBodyFinishesOtherAnswersFailWithoutAFile) {
    struct Case {
        const char* name;
        int status;
    } cases[] = {{"not found", 404}, {"server error", 500}, {"gone", 410}};
    long long id = 20;
    // Each case has its own id and url, from 20 to 22, so a state left by one answer can't pass
    // for the result of the next.
    for (const auto& c : cases) {
        const std::string url = "bad/" + std::to_string(id) + ".pdf";
        serveFile(url, "<html>error page</html>", c.status);
        queue(id, url);
        settle();
        EXPECT_EQ(state(id), State::Failed) << c.name;
        // A failed file keeps its record, which is why its path can still be asked for here.
        EXPECT_FALSE(std::filesystem::exists(centre().recordOf(id)->localUrl())) << c.name;
        ++id;
    }
    // A failed file can be started again.
    serveFile("bad/20.pdf", "now there");
    queue(20, "bad/20.pdf");
    settle();
    EXPECT_EQ(state(20), State::Finished);
}

TEST_F(FileCacheCenterTest, ABodyBrokenOffMidwayIsPausedWithItsPartAndGoesOnFromIt) {
    const std::string whole(1000, 'x');
    struct Case {
        const char* name;
        hv::test::FakeResponse answer;
        int expected;
    };
    // The ETag is needed for going on later: the second request must send it back in If-Range to
    // show which body its part belongs to.
    hv::test::FakeResponse cut{200, whole, "application/octet-stream", {{"ETag", "\"v1\""}}};
    // The connection breaks after 400 of the 1000 bytes.
    cut.cutAfter = 400;
    hv::test::FakeResponse gone{404, "missing", "text/plain"};
    hv::test::FakeResponse silent;
    // Here not even a status arrives, so there is no part worth keeping and the file fails where
    // the cut one pauses.
    silent.closeConnection = true;
    const Case cases[] = {{"a good body broken off", cut, State::Paused},
                          {"a refusal", gone, State::Failed},
                          {"no answer at all", silent, State::Failed}};
    long long id = 40;
    for (const auto& c : cases) {
        const std::string url = "cut/" + std::to_string(id) + ".mp4";
        server().answer("GET", filePath(url), [answer = c.answer](const hv::test::RecordedRequest&) { return answer; });
        queue(id, url);
        settle();
        EXPECT_EQ(state(id), c.expected) << c.name;
        ++id;
    }
    // The broken one kept its part and goes on from it with a range.
    const std::string url = "cut/40.mp4";
    // The rest is sent only if both headers fit the 400 bytes already kept. With any other request
    // the whole body goes out again, so the download would still finish.
    server().answer("GET", filePath(url), [&](const hv::test::RecordedRequest& request) {
        if (request.header("Range") != "bytes=400-" || request.header("If-Range") != "\"v1\"")
            return hv::test::FakeResponse{200, whole, "application/octet-stream", {{"ETag", "\"v1\""}}};
        // Bytes 400 to 999 are the 600 missing ones, and together with the kept 400 they make up
        // the 1000 of the whole.
        return hv::test::FakeResponse{206, whole.substr(400), "application/octet-stream",
                                      {{"ETag", "\"v1\""}, {"Content-Range", "bytes 400-999/1000"}}};
    });
    queue(40, url);
    settle();
    EXPECT_EQ(state(40), State::Finished);
    EXPECT_EQ(fileBytes(centre().recordOf(40)->localUrl()), whole);
    // A download begun afresh would end with the same bytes, so only the header sent proves that
    // the part was used.
    EXPECT_EQ(server().lastRequest(filePath(url))->header("Range").value_or(""), "bytes=400-");
}

TEST_F(FileCacheCenterTest, WaitingAndFinishedFilesIgnoreTheControlAndDownloadingOnesPause) {
    serveFile("x/1.pdf", "1");
    serveFile("x/2.pdf", "2");
    serveFile("x/3.pdf", "3");
    queue(1, "x/1.pdf");
    queue(2, "x/2.pdf");
    queue(3, "x/3.pdf");
    queue(3, "x/3.pdf");  // waiting: nothing changes
    EXPECT_EQ(state(3), State::Waiting);
    queue(1, "x/1.pdf");  // downloading: paused, and the waiting one moves up
    EXPECT_EQ(state(1), State::Paused);
    EXPECT_EQ(state(3), State::Downloading);
    settle();
    // A slot falls free when 3 is done, yet the paused file doesn't take it: it needs another
    // queue() call.
    EXPECT_EQ(state(1), State::Paused);
    EXPECT_EQ(state(3), State::Finished);
    queue(3, "x/3.pdf");  // finished: nothing changes
    EXPECT_EQ(state(3), State::Finished);
    EXPECT_EQ(centre().getCurrentTaskNum(), 0);
}

TEST_F(FileCacheCenterTest, PauseAllStopsRunningAndWaitingFilesAndEmptiesTheQueue) {
    for (long long id : {1, 2, 3}) serveFile("p/" + std::to_string(id) + ".pdf", "x");
    for (long long id : {1, 2, 3}) queue(id, "p/" + std::to_string(id) + ".pdf");
    centre().pauseAllSession();
    EXPECT_EQ(centre().getCurrentTaskNum(), 0);
    for (long long id : {1, 2, 3}) EXPECT_EQ(state(id), State::Paused) << id;
    settle();
    // Checked again after settle(), since an answer arriving late must not move a stopped file out
    // of its pause.
    for (long long id : {1, 2, 3}) EXPECT_EQ(state(id), State::Paused) << id;
}

TEST_F(FileCacheCenterTest, TheListOutlivesARestartAndFilesLeftBusyComeBackPaused) {
    serveFile("r/done.pdf", "done");
    queue(1, "r/done.pdf");
    settle();
    // The request stays open, so file 2 is still downloading when the centre is reset. No settle()
    // follows before that point, which also keeps 3 in its slot and 4 waiting.
    server().noAnswer("GET", filePath("r/slow.pdf"));
    queue(2, "r/slow.pdf");
    serveFile("r/third.pdf", "t");
    queue(3, "r/slow2.pdf");
    queue(4, "r/slow3.pdf");  // waiting behind the two busy ones
    EXPECT_EQ(state(4), State::Waiting);
    FileCacheCenter::resetForTesting();  // the app ended here

    ASSERT_EQ(centre().cacheFileArray().size(), 4u);
    std::vector<long long> order;
    for (const auto& record : centre().cacheFileArray()) order.push_back(*record.fileInfoId);
    // The finished file and the interrupted ones come back in the order in which they were queued.
    EXPECT_EQ(order, (std::vector<long long>{1, 2, 3, 4}));
    EXPECT_EQ(state(1), State::Finished);
    for (long long id : {2, 3, 4}) EXPECT_EQ(state(id), State::Paused) << id;
    // So their controls start them again.
    serveFile("r/slow3.pdf", "now");
    queue(4, "r/slow3.pdf");
    settle();
    EXPECT_EQ(state(4), State::Finished);
}

TEST_F(FileCacheCenterTest, DeletingARunningFileStopsItAndLetsTheNextOneRun) {
    // This file can't end by itself, so only its deletion can free the slot that 3 is waiting for.
    server().noAnswer("GET", filePath("d/slow.pdf"));
    serveFile("d/2.pdf", "2");
    serveFile("d/3.pdf", "3");
    queue(1, "d/slow.pdf");
    queue(2, "d/2.pdf");
    queue(3, "d/3.pdf");
    centre().deleteFiles({1});
    EXPECT_FALSE(centre().checkFileIsExists(1));
    // Read before settle(): the slot passes on within deleteFiles(), not when some later transfer
    // ends.
    EXPECT_EQ(state(3), State::Downloading);
    settle();
    EXPECT_EQ(state(2), State::Finished);
    EXPECT_EQ(state(3), State::Finished);
    EXPECT_EQ(centre().getCurrentTaskNum(), 0);
}

}  // namespace
