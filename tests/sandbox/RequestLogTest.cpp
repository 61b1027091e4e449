#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"

using namespace hv::sandbox;
using hv::test::LoopbackConnection;

namespace {

// A long path, refused, makes a log line of a line's length: its start, cut before a
// character, and its length.
TEST(RequestLog, ALongPathIsCutInTheLog) {
    std::mutex mutex;
    std::vector<std::string> lines;
    Sandbox sandbox;
    sandbox.setRequestLog([&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    ASSERT_TRUE(sandbox.start());
    // "中" is three bytes, nine sent as "%E4%B8%AD": 880 of them make about as long a
    // request line as the server reads (8 KB).
    std::string sent;
    for (int i = 0; i < 880; ++i) sent += "%E4%B8%AD";
    {
        LoopbackConnection connection("127.0.0.91", sandbox.port());
        ASSERT_TRUE(connection.send("GET /vlhb/nau/" + sent + " HTTP/1.1\r\nHost: campus\r\nConnection: close\r\n\r\n"));
        EXPECT_TRUE(connection.receive(std::chrono::seconds(30)).starts_with("HTTP/1.1 404"));
    }
    sandbox.stop();  // every line is written by now
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    const std::string start = "GET /vlhb/nau/";
    ASSERT_TRUE(line.starts_with(start + "中中中")) << line.substr(0, 300);
    EXPECT_TRUE(line.ends_with("(" + std::to_string(start.size() - 4 + 880 * 3) + " bytes) 404")) << line;
    // Whole characters only: what is shown of the path is "中" after "中".
    const std::size_t shown = line.find("...") - start.size();
    EXPECT_EQ(shown % 3, 0u);
    for (std::size_t at = start.size(); at < start.size() + shown; at += 3) ASSERT_EQ(line.substr(at, 3), "中") << at;
}

}  // namespace
