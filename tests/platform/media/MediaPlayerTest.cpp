#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/MediaPlayer.h"
#include "tests/support/TempHome.h"

using namespace hv;

namespace {

void put(std::string& into, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) into.push_back(char((value >> (8 * i)) & 0xff));
}

// An MP4 start: a type box, then a movie box holding a movie header of that version.
std::string mp4(std::uint64_t units, std::uint32_t scale, int version = 0, bool movieFirst = false) {
    std::string header;
    put(header, version, 1);
    header.append(3, '\0');
    if (version == 1) {
        put(header, 0, 16);
        put(header, scale, 4);
        put(header, units, 8);
    } else {
        put(header, 0, 8);
        put(header, scale, 4);
        put(header, units, 4);
    }
    header.append(80, '\0');
    std::string mvhd, moov, ftyp;
    put(mvhd, 8 + header.size(), 4);
    mvhd += "mvhd" + header;
    put(moov, 8 + mvhd.size(), 4);
    moov += "moov" + mvhd;
    put(ftyp, 16, 4);
    ftyp += "ftypisom";
    put(ftyp, 0, 4);
    return movieFirst ? moov : ftyp + moov;
}

TEST(MediaDurationTest, ReadsTheLengthOfMoviesAndPlaylists) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<double> seconds;
        bool live;
    };
    const std::vector<Case> cases = {
        {"mp4 version 0", mp4(200000, 1000), 200.0, false},
        {"mp4 version 1, 90 kHz", mp4(90000ull * 7, 90000, 1), 7.0, false},
        {"movie box first", mp4(1500, 600, 0, true), 2.5, false},
        {"finished playlist", "#EXTM3U\n#EXTINF:9.5,\na.ts\n#EXTINF:10,\nb.ts\n#EXT-X-ENDLIST\n", 19.5, false},
        {"live playlist", "#EXTM3U\r\n#EXTINF:6,\r\nlive1.ts\r\n", 0.0, true},
        {"no movie header", std::string("\0\0\0\x10" "ftypisom\0\0\0\0", 16), std::nullopt, false},
        {"zero time scale", mp4(100, 0), std::nullopt, false},
        {"box longer than the bytes", mp4(100, 1000).substr(0, 40), std::nullopt, false},
        {"not media", "%PDF-1.4", std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto duration = MediaDuration::of(c.bytes);
        EXPECT_EQ(duration.has_value(), c.seconds.has_value()) << c.what;
        if (!duration || !c.seconds) continue;
        EXPECT_DOUBLE_EQ(duration->seconds, *c.seconds) << c.what;
        EXPECT_EQ(duration->live, c.live) << c.what;
    }
}

class MediaPlayerTest : public ::testing::Test {
protected:
    MediaPlayerTest() { RunLoop::main().reset(); }
    ~MediaPlayerTest() override { RunLoop::main().reset(); }
    std::string file(const std::string& name, const std::string& bytes) {
        auto path = std::filesystem::path(home_.path()) / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return "file://" + path.string();
    }
    test::TempHome home_;
    ManualClockScope clock_;
};

TEST_F(MediaPlayerTest, PlaysOnTheClockThroughPauseSeekAndEnd) {
    auto player = MediaPlayer::make();
    std::vector<std::string> events;
    player->onTimeJumped = [&] { events.push_back("jump " + std::to_string(int(player->rate()))); };
    player->onPlayedToEnd = [&] { events.push_back("end"); };
    player->replaceCurrentItem(file("a.mp4", mp4(200000, 1000)), 50);
    player->play();
    EXPECT_EQ(player->status(), MediaPlayer::Status::Loading);
    EXPECT_FALSE(player->duration());
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(player->duration(), 200.0);
    clock_.clock().advance(Seconds(10));
    EXPECT_DOUBLE_EQ(player->currentTime(), 60);
    player->pause();
    clock_.clock().advance(Seconds(30));
    EXPECT_DOUBLE_EQ(player->currentTime(), 60);
    player->seek(190);
    player->play();
    clock_.clock().advance(Seconds(15));
    EXPECT_DOUBLE_EQ(player->currentTime(), 200);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"jump 1", "jump 0", "jump 0", "jump 1", "end", "jump 0"}));
}

TEST_F(MediaPlayerTest, AMissingOrUnreadableItemFails) {
    for (auto address : {file("b.mp4", "not a movie"), std::string("file:///nowhere/none.mp4")}) {
        auto player = MediaPlayer::make();
        bool failed = false;
        player->onFailed = [&] { failed = true; };
        player->replaceCurrentItem(address);
        player->play();
        RunLoop::main().runUntilIdle();
        EXPECT_TRUE(failed) << address;
        EXPECT_EQ(player->status(), MediaPlayer::Status::Failed);
        EXPECT_EQ(player->rate(), 0);
    }
}

}  // namespace
