/*
 * Runs downloads against a fake server and checks the bytes on disk, the progress reports and the
 * resume data left behind. A test sets up the server's answer, may write a partial file beside the
 * destination, then calls download(), which spins the main run loop until a callback ends the run.
 * Resuming needs two things that agree: the partial file, and a validator with a byte count that
 * go out as If-Range and Range. The server's status then decides whether the part is extended,
 * replaced or discarded. A last test covers the free-space figure, which is process-wide state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/RunLoop.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ResumableDownload.h"
#include "tests/support/FakeServer.h"
#include "tests/support/TempHome.h"

using namespace hv;
using hv::test::FakeResponse;
using hv::test::FakeServer;
using hv::test::RecordedRequest;

namespace {

// Binary mode keeps the bytes unchanged. A missing file reads as an empty string, so comparing it
// with the sample bytes fails instead of throwing.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file server that honours "Range" and "If-Range" the way a sound one does.
FakeResponse rangedAnswer(const std::string& bytes, const std::string& etag, const RecordedRequest& r) {
    FakeResponse res;
    res.contentType = "application/octet-stream";
    res.headers = {{"ETag", etag}};
    const auto range = r.header("Range");
    // A Range sent without If-Range is honoured as it stands; with one, the tag must match
    // exactly, quotes included.
    const bool sameFile = !r.header("If-Range") || *r.header("If-Range") == etag;
    long long first = 0;
    // Falls back to the whole file with status 200 when no range is asked for, the tag differs or
    // the range can't be parsed. "bytes=80000-" sets first to 80000; an end position after the
    // dash would be ignored.
    if (!range || !sameFile || std::sscanf(range->c_str(), "bytes=%lld-", &first) != 1) {
        res.body = bytes;
        return res;
    }
    // Offsets count from zero, so for 200000 bytes the last one that can be served is 199999, and
    // asking from 200000 is already refused.
    if (first >= static_cast<long long>(bytes.size())) {
        res.status = 416;
        res.headers.push_back({"Content-Range", "bytes */" + std::to_string(bytes.size())});
        return res;
    }
    res.status = 206;
    res.body = bytes.substr(std::size_t(first));
    // The end position is inclusive: resuming at 80000 of 200000 bytes gives "bytes
    // 80000-199999/200000".
    res.headers.push_back({"Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(bytes.size() - 1) +
                                                "/" + std::to_string(bytes.size())});
    return res;
}

// Gives a, h, o, v, c and so on, repeating after 26 bytes because 7 and 26 share no factor. Since
// 80000 is not a multiple of 26, a rest joined on at the wrong place, such as the file's start
// after a kept part, shows up in the comparison.
std::string sampleBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7) % 26);
    return bytes;
}

// What one run left behind. Success fills finished, failure fills error and perhaps resume; if the
// run times out, done stays false and both outcomes stay empty.
struct DownloadRun {
    std::vector<ResumableDownload::Progress> reports;
    std::optional<HttpResponse> finished;
    std::optional<HttpError> error;
    std::optional<ResumeData> resume;
    bool done = false;
};

struct ResumableDownloadTest : ::testing::Test {
    FakeServer server;
    test::TempHome home;
    std::filesystem::path dest = home / "chapter.mp4";
    const std::string bytes = sampleBytes(200000);

    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
    }
    // The handler keeps its own copy of the content and tag, so the body pointer need only be
    // valid during this call.
    void serve(const std::string& etag = "\"v1\"", const std::string* body = nullptr) {
        server.answer("GET", "/files/chapter.mp4", [etag, content = body ? *body : bytes](const RecordedRequest& r) {
            return rangedAnswer(content, etag, r);
        });
    }
    // The temporary stream closes at the end of the statement, so the part is fully on disk before
    // a download looks for it.
    void keepPart(std::size_t size) { std::ofstream(ResumeData::partialFile(dest), std::ios::binary) << bytes.substr(0, size); }

    // Blocks until a callback sets done or ten seconds pass. The task is local and must stay alive
    // while the loop runs. The callbacks share ownership of the record, so one that fired late
    // would still write to valid memory.
    DownloadRun download(std::optional<ResumeData> from) {
        ResumableDownload task(HttpRequest::get(server.url("files/chapter.mp4")), dest);
        auto run = std::make_shared<DownloadRun>();
        task.start(
            std::move(from), [run](const ResumableDownload::Progress& p) { run->reports.push_back(p); },
            [run](const HttpResponse& r) { run->finished = r, run->done = true; },
            [run](const HttpError& e, const std::optional<ResumeData>& d) { run->error = e, run->resume = d, run->done = true; });
        RunLoop::main().runUntil([&] { return run->done; }, Seconds(10));
        return *run;
    }
};

TEST_F(ResumableDownloadTest, AFreshDownloadReportsItsBytesAndLengthAndLeavesOnlyTheFile) {
    serve();
    auto run = download(std::nullopt);
    ASSERT_TRUE(run.finished);
    ASSERT_FALSE(run.reports.empty());
    EXPECT_EQ(run.reports.back().written, 200000);
    EXPECT_EQ(run.reports.back().expected, 200000);
    EXPECT_EQ(run.reports.back().status, 200);
    EXPECT_EQ(run.reports.back().validator, "\"v1\"");
    // Written counts must rise strictly: a report without new bytes, or a count that falls back,
    // fails here.
    for (std::size_t i = 1; i < run.reports.size(); ++i) EXPECT_GT(run.reports[i].written, run.reports[i - 1].written);
    EXPECT_TRUE(fileText(dest) == bytes);
    EXPECT_FALSE(std::filesystem::exists(ResumeData::partialFile(dest)));
    EXPECT_FALSE(server.lastRequest("/files/chapter.mp4")->header("Range"));
}

// What the server answers to a resumed request decides what becomes of the kept part.
TEST_F(ResumableDownloadTest, AResumeAppendsTheRestOrStartsOverWhenTheFileChanged) {
    struct Case {
        const char* name;
        std::string serverTag;
        std::size_t kept;
        long status;
    } cases[] = {
        {"same file: 206 appends", "\"v1\"", 80000, 206},
        {"changed file: 200 starts over", "\"v2\"", 80000, 200},
    };
    for (const auto& c : cases) {
        serve(c.serverTag);
        keepPart(c.kept);
        // The client holds "v1" in both cases; only the server's tag varies. With "v2" the
        // If-Range no longer matches, so the answer is the whole file and the 80000 kept bytes
        // must be overwritten.
        auto run = download(ResumeData{"\"v1\"", std::int64_t(c.kept)});
        ASSERT_TRUE(run.finished) << c.name;
        const auto sent = server.lastRequest("/files/chapter.mp4");
        EXPECT_EQ(sent->header("Range").value_or(""), "bytes=80000-") << c.name;
        EXPECT_EQ(sent->header("If-Range").value_or(""), "\"v1\"") << c.name;
        EXPECT_EQ(run.reports.front().status, c.status) << c.name;
        EXPECT_EQ(run.reports.back().written, 200000) << c.name;
        EXPECT_EQ(run.reports.back().expected, 200000) << c.name;
        EXPECT_TRUE(fileText(dest) == bytes) << c.name;  // never the part twice
        // Clears the result so that the next case can't pass on the file this one wrote.
        std::filesystem::remove(dest);
    }
}

TEST_F(ResumableDownloadTest, ARangeTheServerCannotServeDiscardsThePartSoTheNextRunStartsAfresh) {
    serve();
    // The part is five bytes longer than the served file, 200005 against 200000, so the range
    // starts beyond its end and draws the 416.
    std::ofstream(ResumeData::partialFile(dest), std::ios::binary) << bytes << "extra";
    auto refused = download(ResumeData{"\"v1\"", 200005});
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->status(), 416);
    EXPECT_FALSE(refused.resume);
    EXPECT_FALSE(std::filesystem::exists(ResumeData::partialFile(dest)));
    EXPECT_FALSE(std::filesystem::exists(dest));

    // The refused run handed back no resume data, so this one goes out as a fresh download.
    auto again = download(refused.resume);
    ASSERT_TRUE(again.finished);
    EXPECT_TRUE(fileText(dest) == bytes);
}

TEST_F(ResumableDownloadTest, ATransferCutShortKeepsItsPartAndGoesOnFromIt) {
    serve();
    // The limits are static and outlast the test. They are put back straight after the cut run,
    // before the first ASSERT, because a failing ASSERT returns early and would leave the small
    // limit in force.
    const std::size_t answer = HttpClient::maxAnswerBytes(), limit = HttpClient::maxDownloadBytes();
    HttpClient::setSizeLimits(answer, 100000);  // the transfer breaks off half-way
    auto cut = download(std::nullopt);
    HttpClient::setSizeLimits(answer, limit);
    ASSERT_TRUE(cut.error);
    ASSERT_TRUE(cut.resume);
    EXPECT_EQ(cut.resume->validator, "\"v1\"");
    const auto kept = std::filesystem::file_size(ResumeData::partialFile(dest));
    EXPECT_GT(kept, 0u);
    // The count must equal the part's size on disk, because the next Range starts from it: too low
    // would repeat bytes, too high would leave a gap. The exact size isn't fixed here, only that
    // it is above zero.
    EXPECT_EQ(std::uintmax_t(cut.resume->bytes), kept);
    EXPECT_FALSE(std::filesystem::exists(dest));

    // Stored as text between runs and read back.
    auto resumed = download(ResumeData::decode(cut.resume->encode()));
    ASSERT_TRUE(resumed.finished);
    EXPECT_EQ(server.lastRequest("/files/chapter.mp4")->header("Range").value_or(""),
              "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(resumed.reports.front().status, 206);
    EXPECT_TRUE(fileText(dest) == bytes);
    EXPECT_FALSE(std::filesystem::exists(ResumeData::partialFile(dest)));
}

TEST_F(ResumableDownloadTest, AFileWithoutAValidatorStillDownloadsButLeavesNothingToResumeFrom) {
    // Sends no ETag and ignores Range, so the 5000 kept bytes must give way to a full body with
    // status 200.
    server.answer("GET", "/files/chapter.mp4", [this](const RecordedRequest&) {
        FakeResponse res;
        res.contentType = "application/octet-stream";
        res.body = bytes;
        return res;
    });
    keepPart(5000);
    auto run = download(ResumeData{"\"v1\"", 5000});
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(fileText(dest) == bytes);
    EXPECT_EQ(run.reports.back().validator, "");
    EXPECT_EQ(run.reports.back().status, 200);
    // Resume data with an empty validator doesn't survive the round trip through text: decoding it
    // yields nothing, the same as for text in another format.
    EXPECT_FALSE(ResumeData::decode(ResumeData{"", 10}.encode()));
    EXPECT_FALSE(ResumeData::decode("not resume data"));
}

TEST_F(ResumableDownloadTest, PausingStopsWithoutACallback) {
    // The answer is held back for 0.3 seconds so that the pause comes before any byte arrives.
    server.answer("GET", "/files/slow.mp4", 200, bytes, "application/octet-stream", Seconds(0.3));
    ResumableDownload task(HttpRequest::get(server.url("files/slow.mp4")), home / "slow.mp4");
    int calls = 0;
    task.start(std::nullopt, nullptr, [&](const HttpResponse&) { ++calls; },
               [&](const HttpError&, const std::optional<ResumeData>&) { ++calls; });
    EXPECT_TRUE(task.isRunning());
    EXPECT_FALSE(task.pause());  // nothing arrived yet: nothing to go on from
    EXPECT_FALSE(task.isRunning());
    // The condition is never true, so the loop runs its full 0.6 seconds, well past the delayed
    // answer, and a callback that slipped through would be counted.
    RunLoop::main().runUntil([] { return false; }, Seconds(0.6));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(home / "slow.mp4"));
}

TEST(DiskSpaceTest, APretendedFigureStandsForEveryVolumeUntilTheRealOnesAreRead) {
    test::TempHome home;
    EXPECT_TRUE(DiskSpace::available(home.path()));
    DiskSpace::pretendAvailable(1234);
    EXPECT_EQ(DiskSpace::available(home.path()), 1234u);
    // An empty figure stands for free space that can't be determined, which differs from a figure
    // of zero.
    DiskSpace::pretendAvailable(std::nullopt);
    EXPECT_FALSE(DiskSpace::available(home.path()));
    // The pretence is static and would reach into later tests if it were left on.
    DiskSpace::useRealVolumes();
    EXPECT_TRUE(DiskSpace::available(home.path()));
}

}  // namespace
