#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

namespace hv {

class AudioRecorder;

class AudioRecorderDelegate {
public:
    virtual ~AudioRecorderDelegate() = default;
    // The recording ended by itself (its duration ran out) or by `stop`.
    virtual void audioRecorderDidFinishRecording(AudioRecorder& recorder, bool successfully) {}
};

// The platform's audio recorder, for linear PCM. There is no microphone: what it hears
// comes from `Microphone` (a tone of changing loudness, or a test's samples), at the run
// loop's clock. The file it writes is what a phone's linear-PCM file holds for a reader
// that skips its header: a 4096-byte header, then 16-bit signed samples, the channels
// interleaved. Main thread only; made through `make`.
class AudioRecorder : public std::enable_shared_from_this<AudioRecorder> {
public:
    static constexpr std::size_t kHeaderBytes = 4096;

    struct Settings {
        std::string formatId = "lpcm";
        double sampleRate = 44100;
        int channels = 2;
        int quality = 32;
    };
    // What the recorder hears: sample `frame` of `channel`. Tests replace it; `reset`
    // brings back the tone.
    struct Microphone {
        static void set(std::function<std::int16_t(std::int64_t frame, int channel)> source);
        static void reset();
        static std::int16_t sample(std::int64_t frame, int channel);
    };

    // Null (with `error`) when the settings are none the platform records.
    static std::shared_ptr<AudioRecorder> make(const std::string& path, const Settings& settings,
                                               std::string* error = nullptr);
    ~AudioRecorder();

    void setDelegate(std::weak_ptr<AudioRecorderDelegate> delegate) { delegate_ = std::move(delegate); }
    void setMeteringEnabled(bool on) { metering_ = on; }
    bool prepareToRecord();
    // Records for at most `seconds` from the next `record`; ends by itself then.
    bool recordForDuration(double seconds);
    bool record();
    // Ends the recording and writes its file.
    void stop();
    bool isRecording() const { return recording_; }
    // Seconds recorded so far (0 when not recording).
    double currentTime() const;
    // The recorder that records now, if one does (for a status display).
    static std::shared_ptr<AudioRecorder> recordingNow();
    // Reads the samples heard since the last update, for `peakPowerForChannel`.
    void updateMeters();
    // Decibels of the loudest sample of the last update (-160 for silence).
    float peakPowerForChannel(int channel) const;

    const std::string& path() const { return path_; }
    const Settings& settings() const { return settings_; }

private:
    AudioRecorder(std::string path, Settings settings) : path_(std::move(path)), settings_(std::move(settings)) {}
    void finish(bool bySelf);
    std::int64_t framesNow() const;

    std::string path_;
    Settings settings_;
    std::weak_ptr<AudioRecorderDelegate> delegate_;
    bool metering_ = false, recording_ = false;
    double limit_ = 0;
    TimePoint started_{};
    TimerId limitTimer_ = 0;
    std::int64_t metered_ = 0;  // frames read by the meters so far
    std::vector<float> peaks_;
};

}  // namespace hv
