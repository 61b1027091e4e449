#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/media/AudioRecorder.h"

namespace hv {
class AudioPlayer;
}
class VoiceRecorder;

class VoiceRecorderDelegate {
public:
    virtual ~VoiceRecorderDelegate() = default;
    // The meter's level, 0 to 7, at each tick of a recording.
    virtual void recordTool(VoiceRecorder& tool, int level) {}
    // The recording stopped by itself at its 30 seconds.
    virtual void recordingReachedLimit(VoiceRecorder& tool) {}
};

// The spoken wish of a song request: records linear PCM (44.1 kHz, two channels) for
// at most 30 seconds, converts an accepted recording to MP3 with LAME and plays the
// recording back. One for the whole app. The recording file and the MP3 have fixed
// names, each new one replacing the one before.
class VoiceRecorder : public std::enable_shared_from_this<VoiceRecorder>, public hv::AudioRecorderDelegate {
public:
    static constexpr double kLimitSeconds = 30;
    static constexpr double kMeterInterval = 0.5;

    static std::shared_ptr<VoiceRecorder> sharedRecordTool();

    void setDelegate(std::weak_ptr<VoiceRecorderDelegate> delegate) { delegate_ = std::move(delegate); }
    void startRecording();
    // Ends the recording (only while one runs); converts nothing.
    void stopRecording();
    // Converts the recording to the MP3 off the main thread; `done` runs on the main
    // thread with whether an MP3 now stands for this recording. Until then `isConverting`.
    void convertToMp3(std::function<void(bool converted)> done);
    bool isConverting() const { return converting_ > 0; }
    // Deletes the recording file, and the MP3 (a rejected recording leaves none).
    void destructionRecordingFile();
    void playRecordingFile();
    void stopPlaying();
    bool isPlaying() const;

    // The recorder, made at the first use (null when the platform refuses its settings).
    hv::AudioRecorder* recorder();
    std::string recordFilePath() const;
    std::string mp3PathStr() const;

    // The MP3 of a recording file (16-bit stereo after a 4096-byte header), as LAME
    // makes it with its default variable rate; false, with no MP3 left, when the
    // recording cannot be read or LAME fails. The MP3 appears only when complete.
    static bool audioCafToMp3(const std::string& recording, const std::string& mp3);
    // Bytes of a file; -1 when there is none.
    static std::int64_t getFileSize(const std::string& path);
    // The meter's level for a channel's peak power in decibels.
    static int meterLevel(float peakDecibels);

    void audioRecorderDidFinishRecording(hv::AudioRecorder& recorder, bool successfully) override;

private:
    VoiceRecorder() = default;
    void updateImage();
    void stopMeter();

    std::shared_ptr<hv::AudioRecorder> recorder_;
    std::shared_ptr<hv::AudioPlayer> player_;
    std::weak_ptr<VoiceRecorderDelegate> delegate_;
    hv::TimerId meterTimer_ = 0;
    int converting_ = 0;
};
