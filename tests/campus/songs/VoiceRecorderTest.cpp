#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "campus/songs/VoiceRecorder.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/Mp3Audio.h"
#include "tests/fixtures/CoreFixture.h"

namespace hv::test {
namespace {

class VoiceRecorderTest : public CoreFixture, public VoiceRecorderDelegate {
protected:
    void SetUp() override {
        tool = VoiceRecorder::sharedRecordTool();
        // What the microphone hears: a loud left channel and a quiet right one.
        AudioRecorder::Microphone::set([](std::int64_t frame, int channel) {
            return std::int16_t((channel ? 1000 : 16000) * std::sin(double(frame) * 0.05));
        });
    }
    void TearDown() override {
        tool->stopRecording();
        tool->stopPlaying();
        tool->setDelegate({});
        AudioRecorder::Microphone::reset();
    }
    void pass(double seconds) { driver().advance(seconds); }
    bool convert() {
        bool converted = false, done = false;
        tool->convertToMp3([&](bool ok) {
            converted = ok;
            done = true;
        });
        BackgroundQueue::shared().waitIdle();
        RunLoop::main().runUntilIdle();
        EXPECT_TRUE(done);
        return converted;
    }
    void recordingReachedLimit(VoiceRecorder&) override { ++limits; }
    void recordTool(VoiceRecorder&, int level) override { levels.push_back(level); }

    std::shared_ptr<VoiceRecorder> tool;
    std::shared_ptr<VoiceRecorderTest> self{this, [](VoiceRecorderTest*) {}};
    int limits = 0;
    std::vector<int> levels;
};

TEST(VoiceRecorderMeterTest, PeakPowerGivesTheLevel) {
    struct Case {
        float decibels;
        int level;
    };
    for (const Case& c : std::vector<Case>{{0, 5}, {-20, 1}, {-160, 1}, {-14, 2}, {-12, 3}, {-10, 4}, {6, 6},
                                           {20, 7}, {std::numeric_limits<float>::quiet_NaN(), 0},
                                           {-std::numeric_limits<float>::infinity(), 0}})
        EXPECT_EQ(VoiceRecorder::meterLevel(c.decibels), c.level) << c.decibels;
}

TEST_F(VoiceRecorderTest, ARecordingBecomesAStereoMp3OfItsLength) {
    tool->setDelegate(self);
    tool->startRecording();
    ASSERT_TRUE(tool->recorder()->isRecording());
    pass(3.2);
    EXPECT_NEAR(tool->recorder()->currentTime(), 3.2, 0.01);
    tool->stopRecording();
    // The meter ticked every half second on the loud channel 0, and stops with the recording.
    EXPECT_GE(levels.size(), 6u);
    EXPECT_EQ(levels.back(), 4);  // 16000 of 32768: -6.2 dB
    const std::size_t ticks = levels.size();
    pass(2);
    EXPECT_EQ(levels.size(), ticks);

    const std::int64_t frames = std::int64_t(3.2 * 44100);
    EXPECT_EQ(VoiceRecorder::getFileSize(tool->recordFilePath()), std::int64_t(AudioRecorder::kHeaderBytes) + frames * 4);
    // A part frame at the end is dropped: it changes nothing.
    std::ofstream(tool->recordFilePath(), std::ios::binary | std::ios::app) << "abc";
    ASSERT_TRUE(convert());
    std::ifstream in(tool->mp3PathStr(), std::ios::binary);
    const std::string mp3((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = Mp3Audio::decode(mp3);
    ASSERT_TRUE(decoded);
    // Its length reads without decoding, as the list's player and the upload's check read it.
    auto inspected = Mp3Audio::inspect(mp3);
    ASSERT_TRUE(inspected);
    EXPECT_NEAR(inspected->seconds, 3.2, 0.1);
    EXPECT_EQ(decoded->rate, 44100);
    EXPECT_EQ(decoded->channels, 2);
    EXPECT_NEAR(double(decoded->frames()) / 44100, 3.2, 0.1);
    EXPECT_FALSE(std::filesystem::exists(tool->mp3PathStr() + ".part"));
}

TEST_F(VoiceRecorderTest, AnUnreadableRecordingLeavesNoMp3) {
    tool->startRecording();
    pass(2.5);
    tool->stopRecording();
    ASSERT_TRUE(convert());
    ASSERT_GT(VoiceRecorder::getFileSize(tool->mp3PathStr()), 0);
    // Shorter than its header: nothing to read, and the MP3 of the recording before goes.
    std::ofstream(tool->recordFilePath(), std::ios::binary | std::ios::trunc) << "RIFF";
    EXPECT_TRUE(convert());  // an empty recording still makes a (silent) MP3
    std::filesystem::remove(tool->recordFilePath());
    EXPECT_FALSE(convert());
    EXPECT_EQ(VoiceRecorder::getFileSize(tool->mp3PathStr()), -1);
}

TEST_F(VoiceRecorderTest, TheThirtySecondLimitStopsTheRecordingAndItsMeterOnce) {
    tool->setDelegate(self);
    const std::size_t timersBefore = RunLoop::main().timerCount();
    tool->startRecording();
    tool->startRecording();  // a second start keeps one meter timer and one limit
    EXPECT_EQ(RunLoop::main().timerCount(), timersBefore + 2);
    pass(31);
    EXPECT_EQ(limits, 1);
    EXPECT_FALSE(tool->recorder()->isRecording());
    EXPECT_EQ(RunLoop::main().timerCount(), timersBefore);
    EXPECT_EQ(VoiceRecorder::getFileSize(tool->recordFilePath()),
              std::int64_t(AudioRecorder::kHeaderBytes) + std::int64_t(30 * 44100) * 4);
    EXPECT_FALSE(AudioSession::shared().isActive());
    tool->stopRecording();  // nothing left to stop
    EXPECT_EQ(limits, 1);
}

TEST_F(VoiceRecorderTest, PlayingTheRecordingIsNotRestartedWhilePlaying) {
    tool->startRecording();
    pass(4);
    tool->stopRecording();
    tool->playRecordingFile();
    EXPECT_TRUE(tool->isPlaying());
    EXPECT_EQ(AudioSession::shared().category(), "Playback");
    pass(3);
    tool->playRecordingFile();  // still the same playback: it ends a second later
    pass(1.5);
    EXPECT_FALSE(tool->isPlaying());
    // A new recording deletes the one before and its MP3.
    tool->startRecording();
    EXPECT_EQ(VoiceRecorder::getFileSize(tool->recordFilePath()), -1);
    EXPECT_EQ(VoiceRecorder::getFileSize(tool->mp3PathStr()), -1);
}

}  // namespace
}  // namespace hv::test
