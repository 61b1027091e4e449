/*
 * Records by the clock: while a recording runs only its start time is kept, and no samples are
 * stored. When it ends, finish asks the microphone for each frame from 0 on and writes the file in
 * one go. The meters read the same frames separately, so a source must give the same answer for a
 * frame each time if the levels are to match the file.
 */
#include "platform/media/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <numbers>

#include "platform/core/Guarded.h"

namespace hv {

namespace {

// Guards the source. It stays held while the source runs, so a source must not call set, reset or
// sample itself.
std::mutex microphoneMutex;
std::function<std::int16_t(std::int64_t, int)>& microphoneSource() {
    static std::function<std::int16_t(std::int64_t, int)> source;
    return source;
}

// A voice-like tone: 220 Hz whose loudness swells and fades twice a second.
std::int16_t toneSample(std::int64_t frame, int) {
    const double t = double(frame) / 44100;
    // The loudness moves between 0.05 and 0.5, so the tone never fades out entirely and its peaks
    // stay near 16383, half of full scale.
    const double loudness = 0.05 + 0.45 * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * 2 * t));
    return std::int16_t(32767 * loudness * std::sin(2 * std::numbers::pi * 220 * t));
}

}  // namespace

void AudioRecorder::Microphone::set(std::function<std::int16_t(std::int64_t, int)> source) {
    std::lock_guard lock(microphoneMutex);
    microphoneSource() = std::move(source);
}

// An empty function counts as no source, which makes sample fall back to the tone.
void AudioRecorder::Microphone::reset() { set(nullptr); }

std::int16_t AudioRecorder::Microphone::sample(std::int64_t frame, int channel) {
    std::lock_guard lock(microphoneMutex);
    return microphoneSource() ? microphoneSource()(frame, channel) : toneSample(frame, channel);
}

std::shared_ptr<AudioRecorder> AudioRecorder::make(const std::string& path, const Settings& settings,
                                                   std::string* error) {
    // Only the settings are checked here; the path is first opened in finish.
    if (settings.formatId != "lpcm" || settings.sampleRate <= 0 || settings.channels < 1 || settings.channels > 2) {
        if (error) *error = "unsupported recording settings";
        return nullptr;
    }
    return std::shared_ptr<AudioRecorder>(new AudioRecorder(path, settings));
}

AudioRecorder::~AudioRecorder() {
    if (limitTimer_) RunLoop::main().cancel(limitTimer_);
}

bool AudioRecorder::prepareToRecord() { return true; }

bool AudioRecorder::recordForDuration(double seconds) {
    // A negative time becomes 0, which means no limit. The value has to be set before record,
    // which starts the timer from it, and it stays in force for later recordings.
    limit_ = std::max(0.0, seconds);
    return true;
}

namespace {
std::weak_ptr<AudioRecorder>& latestRecorder() {
    static std::weak_ptr<AudioRecorder> latest;
    return latest;
}
}  // namespace

std::shared_ptr<AudioRecorder> AudioRecorder::recordingNow() {
    auto latest = latestRecorder().lock();
    return latest && latest->isRecording() ? latest : nullptr;
}

bool AudioRecorder::record() {
    if (recording_) return true;
    recording_ = true;
    latestRecorder() = weak_from_this();
    started_ = Clock::current()->now();
    metered_ = 0;
    peaks_.assign(std::size_t(settings_.channels), -160.f);
    if (limit_ > 0)
        limitTimer_ = RunLoop::main().schedule(Seconds(limit_), guarded(this, [this] {
                                                   limitTimer_ = 0;
                                                   finish(true);
                                               }));
    return true;
}

// Counts frames from the time elapsed. The cap keeps a late timer from adding any: with a limit of
// 2 seconds at 44100 Hz, 2.1 seconds on the clock still give 88200 frames.
std::int64_t AudioRecorder::framesNow() const {
    if (!recording_) return 0;
    double seconds = std::chrono::duration<double>(Clock::current()->now() - started_).count();
    if (limit_ > 0) seconds = std::min(seconds, limit_);
    return std::int64_t(seconds * settings_.sampleRate);
}

double AudioRecorder::currentTime() const { return recording_ ? double(framesNow()) / settings_.sampleRate : 0; }

void AudioRecorder::updateMeters() {
    if (!metering_ || !recording_) return;
    const std::int64_t now = framesNow();
    std::fill(peaks_.begin(), peaks_.end(), -160.f);
    for (int channel = 0; channel < settings_.channels; ++channel) {
        int loudest = 0;
        for (std::int64_t frame = metered_; frame < now; ++frame)
            loudest = std::max(loudest, std::abs(int(Microphone::sample(frame, channel))));
        // The level is relative to full scale: a loudest sample of 16384 gives 20 * log10(0.5),
        // about -6 dB. Silence is left at -160, since the logarithm of 0 has no finite value.
        if (loudest > 0) peaks_[std::size_t(channel)] = float(20 * std::log10(double(loudest) / 32768));
    }
    // Moved on only after the loop, so that each channel is read over the same span of frames.
    metered_ = now;
}

float AudioRecorder::peakPowerForChannel(int channel) const {
    return channel >= 0 && std::size_t(channel) < peaks_.size() ? peaks_[std::size_t(channel)] : -160.f;
}

void AudioRecorder::stop() {
    if (recording_) finish(false);
}

void AudioRecorder::finish(bool bySelf) {
    // Must be read before recording_ is cleared, because framesNow returns 0 from then on.
    const std::int64_t frames = framesNow();
    recording_ = false;
    if (limitTimer_) RunLoop::main().cancel(limitTimer_);
    limitTimer_ = 0;
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    const std::string header(kHeaderBytes, '\0');
    out.write(header.data(), std::streamsize(header.size()));
    std::vector<std::int16_t> block;
    // Blocks keep the memory small however long the recording is: 20000 frames go out as 8192,
    // 8192 and 3616.
    for (std::int64_t at = 0; at < frames; at += 8192) {
        const std::int64_t count = std::min<std::int64_t>(8192, frames - at);
        block.clear();
        for (std::int64_t frame = at; frame < at + count; ++frame)
            for (int channel = 0; channel < settings_.channels; ++channel)
                block.push_back(Microphone::sample(frame, channel));
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 2));
    }
    const bool written = bool(out);
    out.close();
    // The delegate is told only when the limit ended the recording; stop passes false and makes no
    // call.
    if (bySelf)
        if (auto delegate = delegate_.lock()) delegate->audioRecorderDidFinishRecording(*this, written);
}

}  // namespace hv
