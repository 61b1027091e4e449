#pragma once
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

namespace hv {

// The platform's player of a recorded linear-PCM file (a 4096-byte header, then 16-bit
// samples): nothing is sounded; it plays for the file's length on the run loop's clock.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    // Null (with `error`) when the file cannot be read.
    static std::shared_ptr<AudioPlayer> make(const std::string& path, double sampleRate, int channels,
                                             std::string* error = nullptr);
    ~AudioPlayer();
    bool play();
    void stop();
    bool isPlaying() const { return playing_; }
    double duration() const { return duration_; }
    // Seconds played so far (0 when stopped).
    double currentTime() const;
    // The player that plays now, if one does (for a status display).
    static std::shared_ptr<AudioPlayer> playingNow();

private:
    explicit AudioPlayer(double duration) : duration_(duration) {}
    double duration_;
    bool playing_ = false;
    TimerId endTimer_ = 0;
    TimePoint started_{};
};

// The app's shared audio session: its category and whether it is active.
class AudioSession {
public:
    static AudioSession& shared();
    void setCategory(std::string category) { category_ = std::move(category); }
    const std::string& category() const { return category_; }
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

private:
    std::string category_;
    bool active_ = false;
};

}  // namespace hv
