#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFile.h"
#include "tests/support/TempHome.h"

using namespace hv;

namespace {

// A clip whose frames are zeroed: its container holds, nothing in it decodes.
std::string undecodable(long long milliseconds) {
    std::string clip = VideoFile::makeClip(milliseconds);
    const auto data = clip.find("mdat");
    const auto movie = clip.find("moov");
    if (data != std::string::npos && movie != std::string::npos && movie > data + 4)
        std::fill(clip.begin() + std::ptrdiff_t(data + 4), clip.begin() + std::ptrdiff_t(movie - 4), '\0');
    return clip;
}

TEST(MediaDurationTest, ReadsTheLengthOfPlayableVideosAndPlaylists) {
    const std::string padded = VideoFile::makeClip(7000, 96, 64, 600000);
    const std::string clip = VideoFile::makeClip(7000);
    struct Case {
        const char* what;
        std::string bytes;
        std::int64_t totalBytes;
        std::optional<double> seconds;
        bool live;
    };
    const std::vector<Case> cases = {
        {"a clip", VideoFile::makeClip(200000), -1, 200.0, false},
        {"a clip of a part of a second", VideoFile::makeClip(2500), -1, 2.5, false},
        {"the start of a longer file", padded.substr(0, clip.size()), std::int64_t(padded.size()), 7.0, false},
        {"finished playlist", "#EXTM3U\n#EXTINF:9.5,\na.ts\n#EXTINF:10,\nb.ts\n#EXT-X-ENDLIST\n", -1, 19.5, false},
        {"live playlist", "#EXTM3U\r\n#EXTINF:6,\r\nlive1.ts\r\n", -1, 0.0, true},
        {"playlist of no real length", "#EXTM3U\n#EXTINF:nan,\na.ts\n#EXT-X-ENDLIST\n", -1, std::nullopt, false},
        {"playlist beyond any length", "#EXTM3U\n#EXTINF:1e308,\na.ts\n#EXTINF:1e308,\nb.ts\n", -1, std::nullopt, false},
        {"frames that do not decode", undecodable(7000), -1, std::nullopt, false},
        {"cut before its movie box", clip.substr(0, clip.find("moov") - 4), -1, std::nullopt, false},
        {"a type box and filler", std::string("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24) + std::string(4000, '\x5a'), -1,
         std::nullopt, false},
        {"not media", "%PDF-1.4", -1, std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto duration = MediaDuration::of(c.bytes, c.totalBytes);
        EXPECT_EQ(duration.has_value(), c.seconds.has_value()) << c.what;
        if (!duration || !c.seconds) continue;
        EXPECT_NEAR(duration->seconds, *c.seconds, 1e-9) << c.what;
        EXPECT_EQ(duration->live, c.live) << c.what;
    }
}

TEST(VideoFileTest, AMadeClipDecodesAndSaysWhatIsWrongWithOneThatDoesNot) {
    auto clip = VideoFile::inspect(VideoFile::makeClip(3000, 64, 48));
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->seconds, 3.0);
    EXPECT_EQ(clip->width, 64);
    EXPECT_EQ(clip->height, 48);
    EXPECT_EQ(clip->framesDecoded, 3);

    struct Case {
        const char* what;
        std::string bytes;
        VideoFile::Fault fault;
    };
    const std::vector<Case> cases = {
        {"no container", std::string(2000, '\x01'), VideoFile::Fault::NoContainer},
        {"nothing", "", VideoFile::Fault::NoContainer},
        {"frames zeroed", undecodable(3000), VideoFile::Fault::DoesNotDecode},
    };
    for (const auto& c : cases) {
        VideoFile::Fault fault = VideoFile::Fault::None;
        EXPECT_FALSE(VideoFile::inspect(c.bytes, -1, &fault)) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
    }
    // Sizes a clip cannot have make none.
    EXPECT_EQ(VideoFile::makeClip(0), "");
    EXPECT_EQ(VideoFile::makeClip(1000, 95, 64), "");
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
    player->replaceCurrentItem(file("a.mp4", VideoFile::makeClip(200000)), 50);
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
    for (auto address : {file("b.mp4", "not a movie"), file("c.mp4", undecodable(5000)),
                         std::string("file:///nowhere/none.mp4")}) {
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
