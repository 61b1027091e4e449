#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <mutex>

#include "core/AppDelegate.h"
#include "learning/offline/CacheFileRecord.h"
#include "learning/offline/FileCacheCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/draw/PdfDocument.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/net/ResumeData.h"
#include "platform/ui/ViewController.h"
#include "sandbox/Sandbox.h"
#include "tests/learning/DownloadsFixture.h"

namespace {

using State = CacheFileRecord::State;

// The chapter files of the sandbox's sample courseware: a three-megabyte video, a
// small document, one sent without a length, and a path it does not serve.
constexpr long long kVideo = 5001, kIntro = 5002, kRules = 5012, kMissing = 5099;
constexpr std::int64_t kVideoBytes = 3145728;
// What a download leaves free on the phone: 0.192 GiB.
constexpr std::uint64_t kKeptFreeBytes = 206158430;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The download centre against the sandbox's download folder, which answers ranges.
class DownloadStatesTest : public hv::test::DownloadsFixture {
protected:
    DownloadStatesTest() {
        sandbox_.setRequestLog([this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        });
        EXPECT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStrKvtImg = sandbox_.origin() + "/kvt/";
    }

    static CacheFileRecord recordFor(long long id) {
        static const std::map<long long, std::string> urls = {{kVideo, "courseware/kj001/extinguisher-full.mp4"},
                                                              {kIntro, "courseware/kj001/intro.pdf"},
                                                              {kRules, "courseware/kj002/rules.pdf"},
                                                              {kMissing, "courseware/none/missing.pdf"}};
        return CacheFileRecord::forFile(chapter(id, urls.at(id)));
    }
    FileCacheCenter& centre() { return FileCacheCenter::shared(); }
    void tap(long long id) { centre().dealFile(recordFor(id)); }
    int state(long long id) { return centre().queryDownloadState(id); }
    const CacheFileRecord& record(long long id) { return *centre().recordOf(id); }
    // Turns the loop until the condition holds (the sandbox answers on its own threads).
    // The first ask of the sample video makes it, which on a machine busy with a whole
    // test run takes far longer than its few seconds; the wait ends as soon as it holds.
    bool until(const std::function<bool()>& done) { return hv::RunLoop::main().runUntil(done, hv::Seconds(120)); }
    bool ended(long long id) { return until([&] { return state(id) == State::Finished || state(id) == State::Failed; }); }
    // The statuses the sandbox answered for a file, in order, once `enough` holds of them:
    // the sandbox logs a request after its answer is out, which may be just after the
    // app has taken the last byte.
    std::vector<std::string> answeredOnce(const std::string& file,
                                          const std::function<bool(const std::vector<std::string>&)>& enough) {
        std::vector<std::string> statuses;
        until([&] { return enough(statuses = answered(file)); });
        return statuses;
    }
    std::vector<std::string> answered(const std::string& file) {
        std::lock_guard lock(logMutex_);
        std::vector<std::string> statuses;
        for (const auto& line : log_)
            if (line.find(file) != std::string::npos) statuses.push_back(line.substr(line.rfind(' ') + 1));
        return statuses;
    }
    // A slow video: far enough in to pause, short of its end.
    // Slow enough (12 s for the whole video) that the step after the first progress report
    // comes before the last byte on a busy machine too.
    void startSlowVideo() {
        sandbox_.setDownloadRate(1 << 18);
        tap(kVideo);
        ASSERT_TRUE(until([&] { return record(kVideo).downLoadProcess > 0; }));
    }

    std::mutex logMutex_;
    std::vector<std::string> log_;
    hv::sandbox::Sandbox sandbox_;  // stops before the log it writes to goes
};

// Every move of a record's state that the centre makes, from its table of transitions.
TEST_F(DownloadStatesTest, EachEventMovesTheStateAsItsTableSays) {
    enum class Event { Tap, PauseAll, Ends };
    struct Step {
        const char* what;
        long long file;
        Event event;
        int expected;
    } steps[] = {
        {"none, tapped: downloads", kIntro, Event::Tap, State::Downloading},
        {"a running one finishes", kIntro, Event::Ends, State::Finished},
        {"finished, tapped: unchanged", kIntro, Event::Tap, State::Finished},
        {"a path not served fails", kMissing, Event::Tap, State::Downloading},
        {"and ends failed", kMissing, Event::Ends, State::Failed},
        {"failed, tapped: queued again", kMissing, Event::Tap, State::Downloading},
        {"running, pause-all: paused", kMissing, Event::PauseAll, State::Paused},
        {"paused, tapped: queued again", kMissing, Event::Tap, State::Downloading},
        {"and fails again", kMissing, Event::Ends, State::Failed},
        {"no length given: still downloads", kRules, Event::Tap, State::Downloading},
        {"and finishes", kRules, Event::Ends, State::Finished},
    };
    for (const auto& step : steps) {
        if (step.event == Event::Tap) tap(step.file);
        else if (step.event == Event::PauseAll) centre().pauseAllSession();
        else EXPECT_TRUE(ended(step.file)) << step.what;
        EXPECT_EQ(state(step.file), step.expected) << step.what;
    }
    // The paused request may have gone out too.
    const auto missing = answeredOnce("missing.pdf", [](const auto& statuses) { return statuses.size() >= 2; });
    EXPECT_GE(missing.size(), 2u);
    for (const auto& status : missing) EXPECT_EQ(status, "404");
    EXPECT_EQ(bytesOf(record(kRules).localUrl()).substr(0, 5), "%PDF-");
    EXPECT_TRUE(hv::PdfDocument::open(record(kRules).localUrl()));
    EXPECT_EQ(record(kRules).downLoadProcess, 100);
    EXPECT_EQ(centre().getCurrentTaskNum(), 0);
}

TEST_F(DownloadStatesTest, APausedDownloadGoesOnFromItsPartInThisRunOrTheNext) {
    struct Case {
        const char* name;
        bool restart;
    } cases[] = {{"tapped again", false}, {"after the app ended", true}};
    for (const auto& c : cases) {
        {
            std::lock_guard lock(logMutex_);
            log_.clear();
        }
        ASSERT_NO_FATAL_FAILURE(startSlowVideo());
        tap(kVideo);  // pause
        EXPECT_EQ(state(kVideo), State::Paused) << c.name;
        ASSERT_TRUE(hv::ResumeData::decode(record(kVideo).resumeData)) << c.name;
        const auto part = hv::ResumeData::partialFile(record(kVideo).localUrl());
        const auto kept = std::filesystem::file_size(part);
        EXPECT_GT(kept, 0u) << c.name;
        EXPECT_LT(kept, std::uintmax_t(kVideoBytes)) << c.name;
        if (c.restart) FileCacheCenter::resetForTesting();

        sandbox_.setDownloadRate(0);
        tap(kVideo);
        EXPECT_EQ(state(kVideo), State::Downloading) << c.name;
        ASSERT_TRUE(ended(kVideo)) << c.name;
        EXPECT_EQ(state(kVideo), State::Finished) << c.name;
        // The paused one may end after.
        const auto statuses = answeredOnce("extinguisher-full.mp4", [](const auto& seen) {
            return std::count(seen.begin(), seen.end(), "206") >= 1;
        });
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "206"), 1) << c.name;
        EXPECT_EQ(std::filesystem::file_size(record(kVideo).localUrl()), std::uintmax_t(kVideoBytes)) << c.name;
        EXPECT_EQ(record(kVideo).fileSize, kVideoBytes) << c.name;
        EXPECT_EQ(record(kVideo).resumeData, "") << c.name;
        EXPECT_FALSE(std::filesystem::exists(part)) << c.name;
        centre().deleteFiles({kVideo});
    }
}

TEST_F(DownloadStatesTest, ADownloadCutOffByTheAppEndingShowsItsShareAndGoesOnFromItsPartAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(startSlowVideo());
    ASSERT_TRUE(until([&] { return record(kVideo).downLoadProcess >= 40; }));
    FileCacheCenter::resetForTesting();  // the app ended here, mid-transfer

    EXPECT_EQ(state(kVideo), State::Paused);
    EXPECT_GT(record(kVideo).downLoadProcess, 20);
    EXPECT_EQ(record(kVideo).fileSize, kVideoBytes);
    ASSERT_TRUE(hv::ResumeData::decode(record(kVideo).resumeData));

    sandbox_.setDownloadRate(0);
    tap(kVideo);
    ASSERT_TRUE(ended(kVideo));
    EXPECT_EQ(state(kVideo), State::Finished);
    const auto statuses = answeredOnce("extinguisher-full.mp4", [](const auto& seen) {
        return std::count(seen.begin(), seen.end(), "206") >= 1;
    });
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "206"), 1);
    EXPECT_EQ(std::filesystem::file_size(record(kVideo).localUrl()), std::uintmax_t(kVideoBytes));
}

TEST_F(DownloadStatesTest, TooLittleDiskSpacePausesAtTheFirstReportAndDeletingRemovesThePart) {
    hv::DiskSpace::pretendAvailable(kKeptFreeBytes + kVideoBytes - 1);
    show(std::make_shared<hv::ViewController>());  // where the message shows
    // Slow, so the pause at the first report comes before the whole file is in, on a busy machine too.
    sandbox_.setDownloadRate(1 << 20);
    tap(kVideo);
    ASSERT_TRUE(until([&] { return state(kVideo) != State::Downloading; }));
    EXPECT_EQ(state(kVideo), State::Paused);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"手機內存不足，無法下載"});

    hv::DiskSpace::pretendAvailable(kKeptFreeBytes + kVideoBytes);
    ASSERT_NO_FATAL_FAILURE(startSlowVideo());
    tap(kVideo);
    const auto part = hv::ResumeData::partialFile(record(kVideo).localUrl());
    ASSERT_TRUE(std::filesystem::exists(part));
    centre().deleteFiles({kVideo});
    EXPECT_FALSE(std::filesystem::exists(part));
    EXPECT_FALSE(centre().checkFileIsExists(kVideo));
    // With the volume unreadable nothing is taken to fit.
    hv::DiskSpace::pretendAvailable(std::nullopt);
    EXPECT_EQ(FileCacheCenter::calculateFreeDiskSpace(), 0u);
}

}  // namespace
