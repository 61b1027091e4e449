#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/MixUtil.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "tests/support/FakeServer.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDay = 86400;

void writeFile(const fs::path& path, std::size_t bytes, char fill = 'x') {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, fill);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Marks the file as last changed `age` seconds before the clock's now (negative: after).
void setAge(const fs::path& path, double age) {
    auto now = hv::Clock::current()->wallNow();
    auto when = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(age));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

struct CacheFixture : ::testing::Test {
    hv::test::TempHome home;
    hv::ManualClockScope clock;
    hv::test::FakeServer server;
    std::string cache = MixUtil::getCacheDirectory() + "/vhbCache";

    // What a screen does with a cached picture: use the copy, or fetch it when needed.
    // Returns whether the file ended up usable.
    bool fetchCached(const std::string& url, const std::string& path) {
        if (!MixUtil::isNeedDownLoad(path)) return true;
        std::optional<bool> done;
        MixUtil::downLoadFile(url, path, [&] { done = true; }, [&] { done = false; });
        hv::RunLoop::main().runUntil([&] { return done.has_value(); }, hv::Seconds(10));
        return done.value_or(false);
    }
    std::size_t requestsTo(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    }
};

}  // namespace

TEST_F(CacheFixture, AFileIsFetchedAgainOnlyAfterSevenDays) {
    server.answer("GET", "/resources/download/s/a.png", 200, "fresh", "image/png");
    std::string url = server.baseUrl() + "resources/download/s/a.png";
    std::string path = *MixUtil::cachePathFor(cache, "s/a.png");
    EXPECT_EQ(path, cache + "/s/a.png");

    // Missing, with its folder missing too: the folder is made and the file fetched.
    ASSERT_TRUE(fetchCached(url, path));
    EXPECT_EQ(readFile(path), "fresh");
    EXPECT_EQ(requestsTo("/resources/download/s/a.png"), 1u);

    const std::pair<double, bool> ages[] = {
        {6 * kDay, false}, {7 * kDay, false}, {7 * kDay + 1, true}, {8 * kDay, true}, {-8 * kDay, true}};
    for (auto [age, stale] : ages) {
        SCOPED_TRACE(age);
        writeFile(path, 3, 'o');
        setAge(path, age);
        EXPECT_EQ(MixUtil::isNeedDownLoad(path), stale);
        EXPECT_EQ(fs::exists(path), !stale);  // a stale copy is gone before the new download
    }

    writeFile(path, 3, 'o');
    setAge(path, 6 * kDay);
    ASSERT_TRUE(fetchCached(url, path));
    EXPECT_EQ(readFile(path), "ooo");  // served from the cache, no request
    EXPECT_EQ(requestsTo("/resources/download/s/a.png"), 1u);

    setAge(path, 8 * kDay);
    ASSERT_TRUE(fetchCached(url, path));
    EXPECT_EQ(readFile(path), "fresh");
    EXPECT_EQ(requestsTo("/resources/download/s/a.png"), 2u);
}

// A file its download has just written is not judged by its stamp before the answer is
// handed over (a page filled again meanwhile uses it, and the answer finds it); once
// handed over, it is judged like any other.
TEST_F(CacheFixture, AFileItsDownloadJustWroteIsNotJudgedByItsStamp) {
    server.answer("GET", "/resources/download/s/b.png", 200, "fresh", "image/png");
    const std::string url = server.baseUrl() + "resources/download/s/b.png";
    const std::string path = *MixUtil::cachePathFor(cache, "s/b.png");
    ASSERT_TRUE(MixUtil::isNeedDownLoad(path));
    std::optional<bool> done;
    MixUtil::downLoadFile(url, path, [&] { done = true; }, [&] { done = false; });
    // The main loop does not run meanwhile: the answer waits there.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(path) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(path));
    setAge(path, 8 * kDay);
    EXPECT_FALSE(MixUtil::isNeedDownLoad(path));
    EXPECT_TRUE(fs::exists(path));
    hv::RunLoop::main().runUntil([&] { return done.has_value(); }, hv::Seconds(10));
    EXPECT_EQ(done, std::optional<bool>(true));
    EXPECT_EQ(readFile(path), "fresh");
    EXPECT_TRUE(MixUtil::isNeedDownLoad(path));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(CacheFixture, AnErrorAnswerIsNeverCachedAsTheFile) {
    server.answer("GET", "/resources/download/m/gone.jpg", 404, "<html>Not Found</html>", "text/html");
    server.answer("GET", "/resources/download/m/boom.jpg", 500, "<html>Error</html>", "text/html");
    for (const char* name : {"m/gone.jpg", "m/boom.jpg"}) {
        SCOPED_TRACE(name);
        std::string path = *MixUtil::cachePathFor(cache, name);
        EXPECT_FALSE(fetchCached(server.baseUrl() + "resources/download/" + name, path));
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(MixUtil::isNeedDownLoad(path));  // the next look tries again
    }
    // No answer at all fails the same way.
    std::string path = cache + "/m/none.jpg";
    EXPECT_FALSE(fetchCached("http://127.0.0.1:1/none.jpg", path));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(CacheFixture, ServerPathsThatLeaveTheCacheAreRefused) {
    for (const char* bad : {"../a.png", "s/../../a.png", "../../Documents/pdfPagenum.db", "..", "", "/"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(MixUtil::cachePathFor(cache, bad), std::nullopt);
    }
    EXPECT_EQ(MixUtil::cachePathFor(cache, "/s/./b.png"), cache + "/s/b.png");
    EXPECT_EQ(MixUtil::cachePathFor(cache, "s/x/../b.png"), cache + "/s/b.png");

    // A path joined without care is refused by the download itself, and nothing is written.
    server.answer("GET", "/evil", 200, "payload", "text/plain");
    std::string escaped = cache + "/../escaped.txt";
    EXPECT_FALSE(fetchCached(server.baseUrl() + "evil", escaped));
    EXPECT_FALSE(fs::exists(fs::path(cache).parent_path() / "escaped.txt"));
    EXPECT_EQ(requestsTo("/evil"), 0u);
}

// A refused path of 200 KB from a server makes a log line of a line's length.
TEST_F(CacheFixture, ARefusedLongServerPathIsLoggedCut) {
    std::vector<std::string> lines;
    hv::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    const std::string path = cache + "/../" + std::string(200 * 1024, 'p') + ".png";
    EXPECT_TRUE(MixUtil::isNeedDownLoad(path));
    hv::Log::setSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(lines[0].size(), 400u);
    EXPECT_TRUE(lines[0].starts_with("拒絕緩存路徑：" + cache + "/../ppp")) << lines[0].substr(0, 400);
    EXPECT_TRUE(lines[0].ends_with("(" + std::to_string(path.size()) + " bytes)")) << lines[0].substr(0, 400);
}

TEST_F(CacheFixture, EmptyingTheCacheKeepsFoldersAndCourseware) {
    fs::path root = home.path() / "Documents/vhbCache";
    writeFile(root / "a.png", 10);
    writeFile(root / "s/b.png", 10);
    writeFile(root / "s/deep/c.png", 10);
    writeFile(root / "coursewarecache/lesson.pdf", 10);
    writeFile(home.path() / "outside/keep.txt", 10);
    fs::create_directory_symlink(home.path() / "outside", root / "link");

    MixUtil::removeDirFile(root.string());
    EXPECT_FALSE(fs::exists(root / "a.png"));
    EXPECT_FALSE(fs::exists(root / "s/b.png"));
    EXPECT_FALSE(fs::exists(root / "s/deep/c.png"));
    EXPECT_TRUE(fs::is_directory(root / "s/deep"));
    EXPECT_TRUE(fs::exists(root / "coursewarecache/lesson.pdf"));
    EXPECT_TRUE(fs::exists(home.path() / "outside/keep.txt"));  // a link is removed, not followed
    MixUtil::removeDirFile((home.path() / "no-such-folder").string());
}

TEST_F(CacheFixture, SizesInMegabytes) {
    fs::path root = home.path() / "sizes";
    EXPECT_EQ(MixUtil::folderSizeAtPath(root.string()), 0.0f);
    EXPECT_EQ(MixUtil::fileSizeAtPath((root / "a.bin").string()), 0);
    writeFile(root / "a.bin", 1048576);
    writeFile(root / "sub/b.bin", 1048576);
    writeFile(root / "coursewarecache/c.bin", 1048576);
    EXPECT_EQ(MixUtil::fileSizeAtPath((root / "a.bin").string()), 1048576);
    EXPECT_EQ(MixUtil::folderSizeAtPath(root.string()), 2.0f);
    EXPECT_EQ(folderSizeInMB(root.string()), 3.0f);
    EXPECT_EQ(fileSizeInBytes((root / "sub/b.bin").string()), 1048576.0f);
}

TEST(MixUtilFilesTest, ImageExtensionsAreComparedExactly) {
    const std::pair<const char*, bool> cases[] = {
        {"a.png", true},  {"dir/a.jpg", true}, {"a.JPG", false}, {"a.x-png", true}, {"a.pjpeg", true},
        {"a.pdf", false}, {"png", false},      {"a.png.txt", false},
    };
    for (auto [name, image] : cases) EXPECT_EQ(MixUtil::isImg(name), image) << name;
}
