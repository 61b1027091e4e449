#include "platform/media/AudioPlayer.h"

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
    const double frames = double(size - AudioRecorder::kHeaderBytes) / (2.0 * channels);
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(frames / sampleRate));
}

AudioPlayer::~AudioPlayer() {
    if (endTimer_) RunLoop::main().cancel(endTimer_);
}

bool AudioPlayer::play() {
    if (playing_) return true;
    playing_ = true;
    endTimer_ = RunLoop::main().schedule(Seconds(duration_), guarded(this, [this] {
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
