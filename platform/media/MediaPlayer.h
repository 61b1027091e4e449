#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"

namespace hv {

struct HttpResponse;
class Reachability;
struct VideoFile;

// The platform's media player: one item at a time, a local file ("file://" or a plain
// path) or a remote one (http(s)), a video or an MP3. Nothing is shown or sounded; the
// player reads how long the item runs (a local video where it lies, a remote one by
// ranges: its start, then wherever its index lies) and runs its position on the run
// loop's clock while playing, so a screen sees the times and events a real player gives.
// A video plays only as far as its frames are held: a remote one's further ranges are
// read on from where it plays (a seek moves the reading there) while it is current, and
// the position stalls where the bytes end (a file cut short, a stream that stops
// delivering) until more arrive. Main thread only; made through `make` (it hands itself
// to its timers weakly).
class MediaPlayer : public std::enable_shared_from_this<MediaPlayer> {
public:
    enum class Status { NoItem, Loading, ReadyToPlay, Failed };
    // Bytes fetched from a remote item at a time: its start (enough for a header placed
    // first), the place its index lies, then on from where it plays.
    static constexpr std::int64_t kProbeBytes = 256 * 1024;
    // A failed range of a stream is asked for again after this long.
    static constexpr double kRetrySeconds = 2;
    // Posted whenever any player's item plays to its end; the object is that player
    // (`MediaPlayer*`), so an observer tells its own players' ends from others'.
    static constexpr const char* kDidPlayToEndNotification = "MediaPlayerItemDidPlayToEndTime";

    static std::shared_ptr<MediaPlayer> make();
    ~MediaPlayer();
    // The player that started last, while its position runs (what a person hears).
    static std::shared_ptr<MediaPlayer> playingNow();

    // Replaces the current item (stopping the old one); an empty address leaves none.
    // The item plays from `startSeconds` once loaded if `play` was asked for.
    void replaceCurrentItem(const std::string& address, double startSeconds = 0);
    const std::string& currentItem() const { return address_; }
    bool isLocal() const { return local_; }

    void play();
    void pause();
    // Moves the position (clamped to the item); while playing it goes on from there.
    void seek(double seconds);

    Status status() const { return status_; }
    const std::string& error() const { return error_; }
    // 1 while the position runs, else 0.
    double rate() const { return running_ ? 1.0 : 0.0; }
    double currentTime() const;
    // Unknown while loading, after a failure and for a live stream.
    std::optional<double> duration() const;
    bool isLive() const { return live_; }

    // Events of the current item, on the main thread.
    std::function<void()> onTimeJumped;   // play, pause, seek and end change the position's course
    std::function<void()> onPlayedToEnd;  // the position reached the end
    std::function<void()> onFailed;       // the item could not be loaded or read
    std::function<void()> onReady;        // the item's length is known
    // The item cannot be read on (its host is out of reach, or the position reached the
    // end of the bytes held): the position stops where it is (rate 0, with a time jump)
    // and runs on by itself once the host can be reached again or more bytes arrived, if
    // play is still wanted. A pause ends the wait.
    std::function<void()> onStalled;
    bool isStalled() const { return stalled_; }
    // Called every `interval` seconds of the clock while an item is current.
    void setPeriodicTimeObserver(Seconds interval, std::function<void()> observer);

private:
    MediaPlayer() = default;
    // The item's start, found no video: a playlist or a song.
    void loaded(std::uint64_t generation, const std::string& bytes, std::int64_t totalBytes = -1);
    void loadedVideo(const VideoFile& video);
    void openLocal(std::uint64_t generation);
    void fetchRange(std::uint64_t generation, std::int64_t from);
    void rangeArrived(std::uint64_t generation, std::int64_t from, const HttpResponse& answer);
    void rangeFailed(std::uint64_t generation, std::int64_t from, std::string error);
    void readPieces(std::uint64_t generation);
    void bytesGrew();
    // Notes bytes [from, to) of a remote item as held.
    void hold(std::int64_t from, std::int64_t to);
    // Where the bytes held from `from` on end (`from` when it is not held).
    std::int64_t heldFrom(std::int64_t from) const;
    double playableEnd() const;
    void stall();
    void failed(std::uint64_t generation, std::string error);
    // Whether the position cannot run on from where it stands (no host, or no bytes).
    bool waitsForBytes() const;
    void startRunning();
    void stopRunning();
    void scheduleEnd();
    void reachedEnd();
    void clearTimers();
    void watchNetwork(const std::string& remoteAddress);
    bool streamReadable() const;
    void networkChanged();
    static void fire(const std::function<void()>& event);

    std::string address_;
    bool local_ = false;
    Status status_ = Status::NoItem;
    std::string error_;
    double length_ = 0;
    bool live_ = false;
    bool wantsPlay_ = false;
    bool running_ = false;
    double position_ = 0;  // where the position stood at `since_`
    TimePoint since_{};
    TimerId endTimer_ = 0, periodicTimer_ = 0;
    Seconds periodicInterval_{0};
    std::function<void()> periodicObserver_;
    std::uint64_t generation_ = 0;  // answers for an item replaced since are dropped
    std::uint64_t request_ = 0;
    // What is held of a remote item, by offset, while its index is looked for; its
    // length (-1 unknown), and the stretches of its bytes held (start to end).
    std::map<std::int64_t, std::string> pieces_;
    std::int64_t totalBytes_ = -1;
    std::map<std::int64_t, std::int64_t> held_;
    std::int64_t requestFrom_ = -1;  // where the range asked for last starts
    int indexReads_ = 0;
    std::shared_ptr<const VideoFile> video_;  // a video's frames, once read
    double readable_ = 0;  // how far the frames held reach
    TimerId retryTimer_ = 0;
    std::shared_ptr<Reachability> network_;  // of a remote item's host
    ObserverToken networkObserver_ = 0;
    bool stalled_ = false;
};

}  // namespace hv
