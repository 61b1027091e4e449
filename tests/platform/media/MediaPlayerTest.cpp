#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFile.h"
#include "tests/support/FakeServer.h"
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

// Where a clip's movie box (its index) starts.
std::size_t indexAt(const std::string& clip) { return clip.find("moov") - 4; }

// A two-minute clip of many bytes: its frames run far past the first range a player reads.
const std::string& longClip(bool indexFirst) {
    static const std::string last = VideoFile::makeClip(120000, 320, 240, 0, {.indexFirst = false, .grainy = true});
    static const std::string first = VideoFile::makeClip(120000, 320, 240, 0, {.indexFirst = true, .grainy = true});
    return indexFirst ? first : last;
}

// A clip whose container claims `factor` times the time its frames fill: the durations of
// its movie, track and media headers (version 0 boxes) are multiplied.
std::string claimingLonger(std::string clip, std::uint32_t factor) {
    auto scale = [&clip, factor](const char* box, std::size_t durationAt) {
        const auto at = clip.find(box);
        if (at == std::string::npos || at + 4 + durationAt + 4 > clip.size()) return false;
        auto* p = reinterpret_cast<unsigned char*>(clip.data() + at + 4 + durationAt);
        std::uint32_t value = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        value *= factor;
        for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        return true;
    };
    // After each box's name: version and flags, two stamps, then the timescale or track id.
    const bool scaled = scale("mvhd", 16) && scale("tkhd", 20) && scale("mdhd", 16);
    return scaled ? clip : std::string();
}

// A whole file whose container claims twice the time of its frames plays to its last
// frame and stops there, as a file cut short does; an honest one plays to its end.
TEST(VideoFileTest, AContainerClaimingMoreTimeThanItsFramesStopsAtTheLastFrame) {
    const std::string honest = VideoFile::makeClip(6000);
    const std::string lying = claimingLonger(honest, 2);
    ASSERT_FALSE(lying.empty());
    auto real = VideoFile::inspect(honest);
    auto claimed = VideoFile::inspect(lying);
    ASSERT_TRUE(real);
    ASSERT_TRUE(claimed);
    EXPECT_DOUBLE_EQ(real->seconds, 6);
    EXPECT_DOUBLE_EQ(claimed->seconds, 12);
    EXPECT_DOUBLE_EQ(real->secondsReadable(std::int64_t(honest.size())), 6);
    EXPECT_DOUBLE_EQ(claimed->secondsReadable(std::int64_t(lying.size())), 6);
}

TEST(VideoFileTest, KnowsHowFarTheBytesHeldOfAClipPlay) {
    for (bool indexFirst : {false, true}) {
        const std::string& clip = longClip(indexFirst);
        ASSERT_GT(clip.size(), std::size_t(2 * MediaPlayer::kProbeBytes)) << "a clip of many bytes";
        EXPECT_EQ(indexAt(clip) < std::size_t(MediaPlayer::kProbeBytes), indexFirst);
        VideoFile::Reading reading;
        auto video = VideoFile::inspect(VideoFile::Pieces{{0, clip}}, -1, &reading);
        ASSERT_TRUE(video) << indexFirst;
        EXPECT_DOUBLE_EQ(video->seconds, 120);
        ASSERT_EQ(video->frames.size(), 60u);
        const std::int64_t frameBytes = video->frames[0].endByte;  // the first frame's bytes end here
        struct Case {
            const char* what;
            std::int64_t held;
            double seconds;
        };
        const std::vector<Case> cases = {
            {"no bytes", 0, 0},
            {"all but the first frame's last byte", frameBytes - 1, 0},
            {"the first frame", frameBytes, 2},
            {"the whole file", std::int64_t(clip.size()), 120},
        };
        for (const auto& c : cases) EXPECT_DOUBLE_EQ(video->secondsReadable(c.held), c.seconds) << c.what;
        const double half = video->secondsReadable(std::int64_t(clip.size() / 2));
        EXPECT_GT(half, 20);
        EXPECT_LT(half, 100);
    }
    // The start of a clip whose index lies at its end asks for the index's bytes.
    const std::string& clip = longClip(false);
    const std::int64_t probe = MediaPlayer::kProbeBytes;
    VideoFile::Reading reading;
    EXPECT_FALSE(VideoFile::inspect(VideoFile::Pieces{{0, clip.substr(0, std::size_t(probe))}}, std::int64_t(clip.size()),
                                    &reading));
    EXPECT_EQ(reading.fault, VideoFile::Fault::NeedsBytes);
    EXPECT_GE(reading.wantedByte, probe);
    EXPECT_LE(reading.wantedByte, std::int64_t(indexAt(clip)));
}

// A clip padded to a recording's size with its frames spread through the file: the bytes
// held play only their share of it, wherever the index lies; padded at its end, the first
// bytes hold all of it.
TEST(VideoFileTest, AClipSpreadThroughItsFilePlaysOnlyItsShareOfTheBytesHeld) {
    constexpr std::size_t kFileBytes = 3 << 20;
    struct Case {
        const char* what;
        VideoFile::ClipShape shape;
        double firstRange;  // seconds the first range a player reads plays, give or take a frame
    };
    const std::vector<Case> cases = {
        {"spread, index last", {.spread = true}, 50},
        {"spread, index first", {.indexFirst = true, .spread = true}, 50},
        {"padded at its end", {}, 600},
    };
    for (const auto& c : cases) {
        const std::string clip = VideoFile::makeClip(600000, 96, 64, kFileBytes, c.shape);
        ASSERT_EQ(clip.size(), kFileBytes) << c.what;
        auto video = VideoFile::inspect(clip);
        ASSERT_TRUE(video) << c.what;
        EXPECT_DOUBLE_EQ(video->seconds, 600) << c.what;
        ASSERT_EQ(video->frames.size(), 60u) << c.what;
        EXPECT_NEAR(video->secondsReadable(MediaPlayer::kProbeBytes), c.firstRange, 10) << c.what;
        EXPECT_DOUBLE_EQ(video->secondsReadable(std::int64_t(kFileBytes)), 600) << c.what;
        if (!c.shape.spread) continue;
        // Each tenth of the file plays a tenth of the video, give or take a frame.
        for (int tenth = 1; tenth <= 9; ++tenth)
            EXPECT_NEAR(video->secondsReadable(std::int64_t(kFileBytes) * tenth / 10), 60 * tenth, 10)
                << c.what << " " << tenth;
        // The last frame ends where the frames' share ends: just before the index, or the file's end.
        EXPECT_GT(video->frames.back().endByte, std::int64_t(kFileBytes) - 4096) << c.what;
    }
    // A file too small to spread the frames through is the clip as made.
    EXPECT_EQ(VideoFile::makeClip(6000, 96, 64, 0, {.spread = true}), VideoFile::makeClip(6000));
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
    // Runs the clock a second at a time, letting the stream's answers in, until the player
    // ends or `seconds` have passed; whether it ended.
    bool playOn(MediaPlayer& player, int seconds) {
        bool ended = false;
        player.onPlayedToEnd = [&] { ended = true; };
        for (int i = 0; i < seconds && !ended; ++i) {
            clock_.clock().advance(Seconds(1));
            RunLoop::main().runUntil([] { return false; }, Seconds(0.02));
        }
        player.onPlayedToEnd = nullptr;
        return ended;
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

TEST_F(MediaPlayerTest, AVideoWithItsIndexAtTheEndPlaysFromADownloadAndFromAStream) {
    const std::string& clip = longClip(false);
    test::FakeServer server;
    server.answer("GET", "/v.mp4", [&](const test::RecordedRequest& r) { return test::rangeOf(clip, r); });
    for (const std::string& address : {file("v.mp4", clip), server.url("v.mp4")}) {
        auto player = MediaPlayer::make();
        player->replaceCurrentItem(address, 30);
        player->play();
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return player->status() != MediaPlayer::Status::Loading; }, Seconds(20)))
            << address;
        ASSERT_EQ(player->status(), MediaPlayer::Status::ReadyToPlay) << address << ": " << player->error();
        EXPECT_EQ(player->duration(), 120.0) << address;
        // The stream is read on to its end, and the video plays to its end.
        EXPECT_TRUE(playOn(*player, 400)) << address;
        EXPECT_DOUBLE_EQ(player->currentTime(), 120) << address;
    }
    // The stream's index was read where it lies.
    const auto ranges = server.requests("/v.mp4");
    bool askedForIndex = false;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        unsigned long long first = 0;
        std::sscanf(ranges[i].header("Range").value_or("").c_str(), "bytes=%llu-", &first);
        askedForIndex |= first > std::size_t(MediaPlayer::kProbeBytes) && first <= indexAt(clip);
    }
    EXPECT_TRUE(askedForIndex);
}

// A whole file whose container claims twice its frames' time stops after its last frame
// instead of playing on over nothing.
TEST_F(MediaPlayerTest, AFileClaimingMoreTimeThanItsFramesStopsAtItsLastFrame) {
    const std::string lying = claimingLonger(VideoFile::makeClip(6000), 2);
    ASSERT_FALSE(lying.empty());
    auto player = MediaPlayer::make();
    bool ended = false;
    player->onPlayedToEnd = [&] { ended = true; };
    player->replaceCurrentItem(file("claims-more.mp4", lying));
    player->play();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return player->rate() == 1; }, Seconds(20)));
    EXPECT_EQ(player->duration(), 12.0);
    clock_.clock().advance(Seconds(20));
    RunLoop::main().runUntilIdle();
    EXPECT_DOUBLE_EQ(player->currentTime(), 6);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_TRUE(player->isStalled());
    EXPECT_FALSE(ended);
}

// A stream that stops delivering stalls where its bytes end and goes on once they come
// again; a file cut short stops at its last frame that can be read.
TEST_F(MediaPlayerTest, PlaysOnlyAsFarAsItsBytesReach) {
    const std::string& clip = longClip(true);
    auto video = VideoFile::inspect(VideoFile::Pieces{{0, clip}}, -1, nullptr);
    ASSERT_TRUE(video);
    std::atomic<bool> delivering{false};
    test::FakeServer server;
    server.answer("GET", "/v.mp4", [&](const test::RecordedRequest& r) {
        if (!delivering && r.header("Range").value_or("") != "bytes=0-" + std::to_string(MediaPlayer::kProbeBytes - 1))
            return test::FakeResponse{503, "", "text/plain"};
        return test::rangeOf(clip, r);
    });
    const std::string cut = clip.substr(0, clip.size() * 2 / 5);
    struct Case {
        std::string address;
        double stopsAt;
    };
    const std::vector<Case> cases = {
        {server.url("v.mp4"), video->secondsReadable(MediaPlayer::kProbeBytes)},
        {file("cut.mp4", cut), video->secondsReadable(std::int64_t(cut.size()))},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.stopsAt, 0) << c.address;
        ASSERT_LT(c.stopsAt, 100) << c.address;
        auto player = MediaPlayer::make();
        std::vector<std::string> events;
        player->onTimeJumped = [&] { events.push_back("jump " + std::to_string(int(player->rate()))); };
        player->onStalled = [&] { events.push_back("stalled"); };
        player->onPlayedToEnd = [&] { events.push_back("end"); };
        player->replaceCurrentItem(c.address);
        player->play();
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return player->rate() == 1; }, Seconds(20))) << c.address;
        EXPECT_EQ(player->duration(), 120.0) << c.address;
        clock_.clock().advance(Seconds(120));
        RunLoop::main().runUntilIdle();
        EXPECT_DOUBLE_EQ(player->currentTime(), c.stopsAt) << c.address;
        EXPECT_EQ(player->rate(), 0) << c.address;
        EXPECT_TRUE(player->isStalled()) << c.address;
        EXPECT_EQ(events, (std::vector<std::string>{"jump 1", "stalled", "jump 0"})) << c.address;
    }
    // The stream delivers again: the player asks once more and plays on to the end.
    auto player = MediaPlayer::make();
    bool stalled = false;
    player->onStalled = [&] { stalled = true; };
    player->replaceCurrentItem(server.url("v.mp4"));
    player->play();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return player->rate() == 1; }, Seconds(20)));
    clock_.clock().advance(Seconds(120));
    ASSERT_TRUE(stalled);
    delivering = true;
    EXPECT_TRUE(playOn(*player, 400));
    EXPECT_DOUBLE_EQ(player->currentTime(), 120);
}

// A stream is read from where it plays: started far in, the player asks for the bytes
// there, not for those before them; a seek to bytes not held stalls there, reads them and
// plays on.
TEST_F(MediaPlayerTest, AStreamIsReadFromWhereItPlays) {
    const std::string clip = VideoFile::makeClip(600000, 96, 64, 3 << 20, {.indexFirst = true, .spread = true});
    auto video = VideoFile::inspect(clip);
    ASSERT_TRUE(video);
    test::FakeServer server;
    server.answer("GET", "/v.mp4", [&](const test::RecordedRequest& r) { return test::rangeOf(clip, r); });
    auto asked = [&] {
        std::vector<std::int64_t> firsts;
        for (const auto& request : server.requests("/v.mp4")) {
            long long first = -1;
            std::sscanf(request.header("Range").value_or("").c_str(), "bytes=%lld-", &first);
            firsts.push_back(first);
        }
        return firsts;
    };
    auto player = MediaPlayer::make();
    player->replaceCurrentItem(server.url("v.mp4"), 300);
    player->play();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return player->rate() == 1; }, Seconds(20)));
    EXPECT_DOUBLE_EQ(player->currentTime(), 300);
    const std::int64_t there = video->firstByteAt(300), probe = MediaPlayer::kProbeBytes;
    ASSERT_GT(there, 4 * probe);
    auto firsts = asked();
    ASSERT_GE(firsts.size(), 2u);
    EXPECT_EQ(firsts[0], 0);
    EXPECT_EQ(firsts[1], there);
    for (auto first : firsts) EXPECT_FALSE(first > 0 && first < there) << first << " is before where it plays";

    // Back to 01:00, whose bytes were never read: it waits there and plays once they came.
    const std::int64_t minute = video->firstByteAt(60);
    ASSERT_GT(minute, probe);
    player->seek(60);
    EXPECT_TRUE(player->isStalled());
    EXPECT_EQ(player->rate(), 0);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return player->rate() == 1; }, Seconds(20)));
    EXPECT_DOUBLE_EQ(player->currentTime(), 60);
    firsts = asked();
    EXPECT_NE(std::find(firsts.begin(), firsts.end(), minute), firsts.end());
}

}  // namespace
