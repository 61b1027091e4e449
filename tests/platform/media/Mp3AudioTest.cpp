/*
 * Tones are encoded and sample voices are altered here, then read back through Mp3Audio and
 * MediaDuration to check rate, channels and length. Those tests work on byte strings in memory.
 * The player tests at the end write their bytes to files in a temporary home and play them through
 * MediaPlayer. There the main run loop has to run first, so that an item has loaded, before the
 * manual clock is moved on to make it play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/Mp3Audio.h"
#include "platform/media/Mp3Encoder.h"
#include "tests/support/Mp3Samples.h"
#include "tests/support/TempHome.h"

using namespace hv;

namespace {

// `seconds` of a 440 Hz tone, encoded with `settings`.
std::string toneMp3(double seconds, Mp3Encoder::Settings settings) {
    const std::size_t frames = std::size_t(seconds * settings.inputRate);
    // Samples are interleaved, so the buffer holds frames times channels: 2 s of stereo at 44100
    // Hz is 88200 frames and 176400 samples.
    std::vector<std::int16_t> pcm(frames * std::size_t(settings.channels));
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // The whole-number division gives the samples of one frame the same time: in stereo,
        // samples 6 and 7 both belong to frame 3, so both channels carry the same tone.
        const double t = double(i / std::size_t(settings.channels)) / settings.inputRate;
        pcm[i] = std::int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * t));
    }
    return encodeMp3(pcm.data(), frames, settings);
}

// Without gapless data a constant-rate file's count holds the encoder's delay and padding:
// lengths read back within a few frames.
constexpr double kFrameSlack = 0.25;

TEST(Mp3AudioTest, AnEncodedFileReadsBackWithItsRateChannelsAndLength) {
    struct Case {
        const char* what;
        double seconds;
        Mp3Encoder::Settings settings;
    };
    // The stereo case sets neither a constant rate nor an output rate, yet must still read back at
    // its input rate of 44100.
    const std::vector<Case> cases = {
        {"mono, constant 32 kbit/s", 3.0, {.inputRate = 16000, .channels = 1, .constantKbps = 32, .outputRate = 16000}},
        {"stereo, variable", 2.0, {.inputRate = 44100, .channels = 2}},
        {"a wish under a second", 0.3, {.inputRate = 8000, .channels = 1, .constantKbps = 8, .outputRate = 8000}},
    };
    for (const auto& c : cases) {
        const std::string file = toneMp3(c.seconds, c.settings);
        ASSERT_FALSE(file.empty()) << c.what;
        auto audio = Mp3Audio::inspect(file);
        ASSERT_TRUE(audio) << c.what;
        EXPECT_EQ(audio->rate, c.settings.inputRate) << c.what;
        EXPECT_EQ(audio->channels, c.settings.channels) << c.what;
        EXPECT_NEAR(audio->seconds, c.seconds, kFrameSlack) << c.what;
        // The summary frame at the start tells the whole length from the file's first bytes.
        auto start = Mp3Audio::inspect(std::string_view(file).substr(0, 2048), std::int64_t(file.size()));
        // substr stops at the end of the string, so the shortest case, some 300 bytes for 0.3 s at
        // 8 kbit/s plus the encoder's extra, is read whole here. The longer cases depend on the
        // total size passed beside the 2048 bytes.
        ASSERT_TRUE(start) << c.what;
        EXPECT_NEAR(start->seconds, audio->seconds, kFrameSlack) << c.what;
        auto decoded = Mp3Audio::decode(file);
        ASSERT_TRUE(decoded) << c.what;
        // frames() counts per channel, so dividing by the rate alone gives seconds, for stereo
        // too.
        EXPECT_NEAR(double(decoded->frames()) / double(decoded->rate), c.seconds, kFrameSlack) << c.what;
    }
}

TEST(Mp3AudioTest, BytesThatDoNotStartAsAnMp3AreNone) {
    const std::string mp3 = toneMp3(1, {.inputRate = 16000, .channels = 1, .constantKbps = 32, .outputRate = 16000});
    // Strings with zero bytes are given their length, since a plain literal would end at its first
    // zero and the frame header would lose its fourth byte. The MP4 literal is split after \x10
    // because the f of ftyp is a hex digit and would be taken into the escape.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"a PDF", "%PDF-1.4\n"},
        {"a frame header and nothing", std::string("\xFF\xFB\x90\x00", 4)},
        {"a tag header and nothing", "ID3"},
        {"an MP3 behind other bytes", "garbage!" + mp3},
        {"an MP4", std::string("\0\0\0\x10" "ftypisom\0\0\0\0", 16)},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(Mp3Audio::inspect(bytes)) << what;
        EXPECT_FALSE(Mp3Audio::decode(bytes)) << what;
        EXPECT_FALSE(MediaDuration::of(bytes)) << what;
    }
    // The same MP3 without the eight bytes before it is read, so it was their presence that made
    // the case above fail.
    auto duration = MediaDuration::of(mp3);
    ASSERT_TRUE(duration);
    EXPECT_NEAR(duration->seconds, 1, kFrameSlack);
    EXPECT_FALSE(duration->live);
}

// A whole file's length is its frames counted: exact where a LAME tag tells the
// encoder's delay and padding, over by them where nothing does, and the frames it holds
// where the summary frame claims others.
TEST(Mp3AudioTest, AWholeFilesFramesAreCountedWhateverItsSummaryClaims) {
    auto exact = Mp3Audio::inspect(test::voiceMp3(5.05));
    ASSERT_TRUE(exact);
    EXPECT_TRUE(exact->gapless);
    // One millisecond is far less than a frame lasts, so this holds only if the delay and padding
    // were taken off the count.
    EXPECT_NEAR(exact->seconds, 5.05, 0.001);
    auto bare = Mp3Audio::inspect(test::bareVoiceMp3(5.05));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->gapless);
    EXPECT_NEAR(bare->seconds, 5.05, 0.2);

    // A song of 211 s whose summary frame claims 138 frames (about 5 s).
    const std::string song = test::voiceMp3(211);
    ASSERT_NEAR(Mp3Audio::inspect(song)->seconds, 211, 0.001);
    const std::string liar = test::withSummaryClaiming(song, 138);
    // If the summary had not been changed, the checks below would pass without testing anything.
    ASSERT_NE(liar, song);
    auto read = Mp3Audio::inspect(liar);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->seconds, 211, kFrameSlack);
    // value_or lets a missing length be compared as a default MediaDuration instead of reading an
    // empty optional.
    EXPECT_NEAR(MediaDuration::of(liar).value_or(MediaDuration{}).seconds, 211, kFrameSlack);
}

// A whole file plays as a player reads it: tags where tags go, a tag of another kind
// after the frames, a last frame cut short or other bytes after the frames are passed
// over, and the frames before them keep their length.
TEST(Mp3AudioTest, AWholeFilePlaysItsFramesWhateverFollowsThem) {
    const std::string five = test::voiceMp3(5);
    // The last four of these ten bytes are the tag's size, seven bits to a byte and without the
    // header itself: 0, 0, 0, 0x20 is 32. With the padding added below, the first frame starts at
    // byte 42.
    std::string id3v2("ID3\x04\0\0\0\0\0\x20", 10);  // a tag of 32 bytes, all padding
    id3v2 += std::string(32, '\0');
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"5 s", five},
        {"5 s under an ID3v2 tag", id3v2 + five},
        {"5 s closed by an ID3v1 tag", five + test::id3v1Tag()},
        {"5 s closed by an APEv2 tag", five + test::apeTag()},
        {"5 s closed by an APEv2 and an ID3v1 tag", five + test::apeTag() + test::id3v1Tag()},
        {"5 s whose last frame is cut", five.substr(0, five.size() - 20)},
        {"5 s, then 1 KB that is no audio", five + std::string(1024, 'x')},
        {"5 s, then 1 KB of silence bytes", five + std::string(1024, '\0')},
    };
    // A cut of 20 bytes costs at most the last frame, and an MP3 frame lasts no more than 72 ms,
    // so that case too stays within the slack.
    for (const auto& [what, bytes] : cases) {
        auto audio = Mp3Audio::inspect(bytes);
        ASSERT_TRUE(audio) << what;
        EXPECT_NEAR(audio->seconds, 5, kFrameSlack) << what;
        auto length = MediaDuration::of(bytes);
        ASSERT_TRUE(length) << what;
        EXPECT_NEAR(length->seconds, 5, kFrameSlack) << what;
    }
}

// Resets the main run loop before and after each test, so that work left by one does not run in
// the next. The destructor's body runs while the temporary home and the clock still exist.
class Mp3PlayerTest : public ::testing::Test {
protected:
    Mp3PlayerTest() { RunLoop::main().reset(); }
    ~Mp3PlayerTest() override {
        // The observer's callback refers to a local of the test body, which is gone by now, while
        // the notification center is shared and lives on.
        NotificationCenter::defaultCenter().removeObserver(observer_);
        RunLoop::main().reset();
    }
    std::string file(const std::string& name, const std::string& bytes) {
        auto path = std::filesystem::path(home_.path()) / name;
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement, before a player can open it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    test::TempHome home_;
    ManualClockScope clock_;
    ObserverToken observer_ = 0;
};

TEST_F(Mp3PlayerTest, EveryPlayerTellsItsOwnEndToAnyObserver) {
    const auto settings = Mp3Encoder::Settings{.inputRate = 8000, .channels = 1, .constantKbps = 8, .outputRate = 8000};
    auto song = MediaPlayer::make(), voice = MediaPlayer::make();
    std::vector<const MediaPlayer*> ended;
    // The observer names no player and hears from both, telling them apart by the note's object.
    // any_cast needs the exact type held, a MediaPlayer* without const, and throws for another.
    observer_ = NotificationCenter::defaultCenter().addObserver(
        MediaPlayer::kDidPlayToEndNotification,
        [&](const Notification& note) { ended.push_back(std::any_cast<MediaPlayer*>(note.object)); });
    song->replaceCurrentItem(file("song.mp3", toneMp3(6, settings)));
    voice->replaceCurrentItem(file("voice.mp3", toneMp3(2, settings)));
    song->play();
    voice->play();
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(song->status(), MediaPlayer::Status::ReadyToPlay);
    EXPECT_NEAR(*song->duration(), 6, kFrameSlack);
    // Three seconds are past the voice's 2 s even with the slack, but short of the song's 6 s. The
    // next four make 7 s, past the song's end as well.
    clock_.clock().advance(Seconds(3));
    EXPECT_EQ(ended, std::vector<const MediaPlayer*>{voice.get()});
    EXPECT_EQ(song->rate(), 1);
    clock_.clock().advance(Seconds(4));
    EXPECT_EQ(ended, (std::vector<const MediaPlayer*>{voice.get(), song.get()}));
}

TEST_F(Mp3PlayerTest, AFileThatIsNoMp3FailsTheItem) {
    auto player = MediaPlayer::make();
    // The name ends in .mp3, but the content decides: the HTML text fails the item, and the play()
    // asked for earlier leaves the rate at 0.
    player->replaceCurrentItem(file("song.mp3", "<html>not found</html>"));
    player->play();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(player->status(), MediaPlayer::Status::Failed);
    EXPECT_EQ(player->rate(), 0);
}

}  // namespace
