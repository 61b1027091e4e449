#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/draw/PdfDocument.h"
#include "platform/media/VideoFile.h"
#include "sandbox/Sandbox.h"
#include "tests/support/ClientErrors.h"

using namespace hv::sandbox;

namespace {

constexpr const char* kVideo = "/kvt/resources/download/courseware/kj001/extinguisher-full.mp4";

// The learning server's download folder as shipped: chapter files served in parts.
struct ChapterDownloadRoutesTest : ::testing::Test {
    Sandbox sandbox{Sandbox::defaultDataDir()};
    std::unique_ptr<httplib::Client> client;

    ChapterDownloadRoutesTest() {
        EXPECT_TRUE(sandbox.start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox.port());
        // A file of megabytes, checked and sent under the sanitizers on a machine busy with
        // a whole test run, may take longer than the client's five seconds by default.
        client->set_read_timeout(std::chrono::seconds(120));
    }
    httplib::Result get(const char* path, httplib::Headers headers = {}) { return client->Get(path, headers); }
};

TEST_F(ChapterDownloadRoutesTest, RangesAreAnsweredAsADownloadServerDoes) {
    auto whole = get(kVideo);
    ASSERT_TRUE(test::answered(whole));
    ASSERT_EQ(whole->status, 200);
    ASSERT_EQ(whole->body.size(), 3145728u);
    const std::string tag = whole->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    EXPECT_EQ(test::bodyOf(get(kVideo)), whole->body);  // the same bytes on every request

    struct Case {
        const char* name;
        std::string range, ifRange;
        int status;
        std::size_t from;  // where the body starts in the file
        const char* contentRange;
    } cases[] = {
        {"the rest from a byte", "bytes=1000000-", tag, 206, 1000000, "bytes 1000000-3145727/3145728"},
        {"without If-Range", "bytes=3145727-", "", 206, 3145727, "bytes 3145727-3145727/3145728"},
        {"the file changed since", "bytes=1000000-", "\"old\"", 200, 0, ""},
        {"past the end", "bytes=3145728-", tag, 416, 0, "bytes */3145728"},
        {"the last byte", "bytes=-1", tag, 206, 3145727, "bytes 3145727-3145727/3145728"},
        {"the last thousand bytes", "bytes=-1000", "", 206, 3144728, "bytes 3144728-3145727/3145728"},
        {"more last bytes than the file holds", "bytes=-99999999", "", 206, 0, "bytes 0-3145727/3145728"},
        {"no last bytes", "bytes=-0", "", 416, 0, "bytes */3145728"},
        {"to the last byte", "bytes=3145000-3145727", "", 206, 3145000, "bytes 3145000-3145727/3145728"},
        {"to a byte past the end", "bytes=3145000-3145728", "", 206, 3145000, "bytes 3145000-3145727/3145728"},
        {"to a byte past any file's end", "bytes=3145000-99999999999999999999", "", 206, 3145000,
         "bytes 3145000-3145727/3145728"},
        {"an end before the start: no range", "bytes=10-5", "", 200, 0, ""},
    };
    for (const auto& c : cases) {
        httplib::Headers headers{{"Range", c.range}};
        if (!c.ifRange.empty()) headers.emplace("If-Range", c.ifRange);
        auto res = get(kVideo, headers);
        ASSERT_TRUE(test::answered(res)) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name;
        EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << c.name;
        if (c.status != 416) EXPECT_TRUE(res->body == whole->body.substr(c.from)) << c.name;
    }
}

// The sample videos are real clips of their chapters' lengths: the player's first
// bytes hold what it needs to decode them, and their frames lie through the whole file,
// so those bytes play only their share of it.
TEST_F(ChapterDownloadRoutesTest, SampleVideosAreClipsThatDecodeFromTheirStart) {
    struct Case {
        const char* path;
        double seconds;
    } cases[] = {{kVideo, 600}, {"/kvt/resources/download/courseware/kj001/hydrant.mp4", 300},
                 {"/kvt/resources/download/courseware/kj004/basics.MP4", 120},
                 // 講解影片, the appendix of 車間安全規範
                 {"/kvt/resources/download/courseware/kj001/extinguisher.mp4", 90}};
    for (const auto& c : cases) {
        auto start = get(c.path, {{"Range", "bytes=0-262143"}});
        ASSERT_TRUE(test::answered(start)) << c.path;
        ASSERT_EQ(start->status, 206) << c.path;
        const std::string range = start->get_header_value("Content-Range");
        const auto total = std::stoll(range.substr(range.rfind('/') + 1));
        auto video = hv::VideoFile::inspect(start->body, total);
        ASSERT_TRUE(video) << c.path;
        EXPECT_DOUBLE_EQ(video->seconds, c.seconds) << c.path;
        EXPECT_GT(video->framesDecoded, 0) << c.path;
        EXPECT_LT(video->secondsReadable(std::int64_t(start->body.size())), c.seconds * start->body.size() / total + 10)
            << c.path;
    }
}

TEST_F(ChapterDownloadRoutesTest, OneFileComesWithoutALengthAndLargeOnesAtTheSetPace) {
    auto rules = get("/kvt/resources/download/courseware/kj002/rules.pdf");
    ASSERT_TRUE(test::answered(rules));
    EXPECT_EQ(rules->status, 200);
    EXPECT_FALSE(rules->has_header("Content-Length"));
    EXPECT_EQ(rules->get_header_value("Transfer-Encoding"), "chunked");
    // A readable document, for the two chapters that share it.
    const std::string path = (std::filesystem::temp_directory_path() / ("rules-" + std::to_string(::getpid()) + ".pdf")).string();
    std::ofstream(path, std::ios::binary) << rules->body;
    auto document = hv::PdfDocument::open(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->pageCount(), 12);

    sandbox.setDownloadRate(8 << 20);  // 3 MB at 8 MB a second: at least a third of a second
    const auto start = std::chrono::steady_clock::now();
    auto slow = get(kVideo);
    ASSERT_TRUE(test::answered(slow));
    EXPECT_EQ(slow->body.size(), 3145728u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(slow->get_header_value("Content-Length"), "3145728");

    // A player's range of the large file comes at the same pace: 64 KB at 64 KB a second.
    sandbox.setDownloadRate(64 << 10);
    const auto asked = std::chrono::steady_clock::now();
    auto range = get(kVideo, {{"Range", "bytes=262144-327679"}});
    ASSERT_TRUE(test::answered(range));
    EXPECT_EQ(range->status, 206);
    EXPECT_EQ(range->body.size(), 65536u);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(900));
}

TEST_F(ChapterDownloadRoutesTest, LearnersPortraitsAreServedUnderBothContextPaths) {
    for (const char* path : {"/kvt/resources/download/portrait/A0002.jpg", "/vlhb/resources/download/portrait/A0002.jpg"}) {
        auto res = get(path);
        ASSERT_TRUE(test::answered(res)) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->body.substr(0, 2), "\xFF\xD8") << path;
    }
}

}  // namespace
