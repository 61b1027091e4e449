/*
 * Keeps the time of a playback from the file's size and the clock. make works out the length, play
 * notes the start and sets a timer for that length, and the timer or stop ends the playing state.
 * A weak reference to the player started last lets playingNow find it without keeping it alive.
 */
#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Guarded.h"
#include "platform/media/AudioRecorder.h"

namespace hv {

std::shared_ptr<AudioPlayer> AudioPlayer::make(const std::string& path, double sampleRate, int channels,
                                               std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < AudioRecorder::kHeaderBytes || sampleRate <= 0 || channels < 1) {
        if (error) *error = "the recording cannot be read";
        return nullptr;
    }
    // A sample takes two bytes: a stereo file of 180496 bytes has 176400 after the header, so
    // 44100 frames, one second at 44100 Hz.
    const double frames = double(size - AudioRecorder::kHeaderBytes) / (2.0 * channels);
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(frames / sampleRate));
}

AudioPlayer::~AudioPlayer() {
    if (endTimer_) RunLoop::main().cancel(endTimer_);
}

namespace {
std::weak_ptr<AudioPlayer>& latestPlayer() {
    static std::weak_ptr<AudioPlayer> latest;
    return latest;
}
}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::playingNow() {
    auto latest = latestPlayer().lock();
    return latest && latest->isPlaying() ? latest : nullptr;
}

double AudioPlayer::currentTime() const {
    if (!playing_) return 0;
    // The cap keeps a timer that fires late from showing a time past the end.
    return std::min(duration_, std::chrono::duration<double>(Clock::current()->now() - started_).count());
}

bool AudioPlayer::play() {
    if (playing_) return true;
    playing_ = true;
    started_ = Clock::current()->now();
    latestPlayer() = weak_from_this();
    endTimer_ = RunLoop::main().schedule(Seconds(duration_), guarded(this, [this] {
                                             // This timer has fired, so its id is dropped and
                                             // neither stop nor the destructor cancels it.
                                             endTimer_ = 0;
                                             playing_ = false;
                                         }));
    return true;
}

void AudioPlayer::stop() {
    playing_ = false;
    if (endTimer_) RunLoop::main().cancel(endTimer_);
    endTimer_ = 0;
}

AudioSession& AudioSession::shared() {
    static AudioSession session;
    return session;
}

}  // namespace hv
