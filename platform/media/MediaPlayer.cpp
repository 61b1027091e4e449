/*
 * Loads one item, then runs its position against the clock and stops it where the item or its held
 * bytes end. A local file is opened from a posted task and a remote one is fetched by ranges until
 * readPieces can tell what it is; loadedVideo or loaded then marks it ready. From there bytesGrew
 * recomputes how far a video may run, moves the end timer, resumes a stalled player and asks for
 * the next range. Loading work carries the generation it began under and drops out once another
 * item has replaced it, while timers are cancelled.
 */
#include "platform/media/MediaPlayer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/VideoFile.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/Reachability.h"

namespace hv {

namespace {

bool isRemote(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

constexpr const char* kUnreadable = "無法讀取的媒體文件";

std::string localPath(const std::string& address) {
    return address.rfind("file://", 0) == 0 ? address.substr(7) : address;
}

// The whole file's length from a range answer ("bytes 0-262143/3200000"); -1 unknown.
std::int64_t totalOfRange(const HttpResponse& answer) {
    auto range = answer.header("Content-Range");
    if (!range) return -1;
    const auto slash = range->rfind('/');
    if (slash == std::string::npos || slash + 1 >= range->size()) return -1;
    std::int64_t total = 0;
    for (std::size_t i = slash + 1; i < range->size(); ++i) {
        const char c = (*range)[i];
        if (c < '0' || c > '9' || total > (INT64_MAX - 9) / 10) return -1;
        total = total * 10 + (c - '0');
    }
    return total;
}

// The host of an address's origin ("http://host:port" -> "host").
std::string hostOf(const std::string& address) {
    std::string origin = urlOrigin(address);
    const auto scheme = origin.find("://");
    std::string host = scheme == std::string::npos ? origin : origin.substr(scheme + 3);
    // An IPv6 host contains colons of its own, so it is cut at the bracket: "[::1]:80" gives
    // "::1".
    if (!host.empty() && host.front() == '[') return host.substr(1, host.find(']') - 1);
    return host.substr(0, host.rfind(':'));
}

}  // namespace

std::shared_ptr<MediaPlayer> MediaPlayer::make() { return std::shared_ptr<MediaPlayer>(new MediaPlayer()); }

MediaPlayer::~MediaPlayer() {
    clearTimers();
    if (networkObserver_) NotificationCenter::defaultCenter().removeObserver(networkObserver_);
    if (request_) HttpClient::shared().cancel(request_);
}

void MediaPlayer::fire(const std::function<void()>& event) {
    if (event) event();
}

void MediaPlayer::clearTimers() {
    auto& loop = RunLoop::main();
    if (endTimer_) loop.cancel(endTimer_);
    if (periodicTimer_) loop.cancel(periodicTimer_);
    if (retryTimer_) loop.cancel(retryTimer_);
    endTimer_ = periodicTimer_ = retryTimer_ = 0;
}

void MediaPlayer::replaceCurrentItem(const std::string& address, double startSeconds) {
    clearTimers();
    if (request_) HttpClient::shared().cancel(request_);
    request_ = 0;
    // Answers and posted tasks of the old item compare their own number with this one, so an
    // answer already on its way when the request is cancelled is ignored.
    const std::uint64_t generation = ++generation_;
    address_ = address;
    running_ = wantsPlay_ = live_ = false;
    length_ = readable_ = 0;
    pieces_.clear();
    totalBytes_ = -1;
    held_.clear();
    indexReads_ = 0;
    video_.reset();
    error_.clear();
    position_ = std::max(0.0, startSeconds);
    local_ = !isRemote(address);
    // Called for a local or empty address too, since this also drops the old item's observer and
    // clears its stall.
    watchNetwork(local_ ? std::string() : address);
    if (address.empty()) {
        status_ = Status::NoItem;
        return;
    }
    status_ = Status::Loading;
    // clearTimers stopped the periodic timer, so it starts again with a full interval for the new
    // item. With an empty address it stays stopped, but the observer is kept for the next item.
    if (periodicObserver_) setPeriodicTimeObserver(periodicInterval_, periodicObserver_);
    // Read on the loop, as a remote item is: the caller has its handlers set by then.
    if (local_) RunLoop::main().post(guarded(this, [this, generation] { openLocal(generation); }));
    else fetchRange(generation, 0);
}

void MediaPlayer::openLocal(std::uint64_t generation) {
    if (generation != generation_) return;
    const std::string path = localPath(address_);
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed(generation, "文件不存在");
    in.seekg(0, std::ios::end);
    const std::int64_t total = std::int64_t(in.tellg());
    VideoFile::Reading reading;
    if (auto video = VideoFile::open(path, &reading)) {
        totalBytes_ = total;
        // The whole file counts as held, so what limits a local video is where its frames lie, not
        // the reading.
        hold(0, total);
        return loadedVideo(*video);
    }
    if (VideoFile::isUnplayableVideo(reading.fault)) return failed(generation, kUnreadable);
    in.seekg(0);
    std::string bytes(std::size_t(kProbeBytes), '\0');
    in.read(bytes.data(), kProbeBytes);
    // A file shorter than the probe fills part of the buffer; the zero bytes after it must not
    // reach the decoder as data.
    bytes.resize(std::size_t(in.gcount()));
    loaded(generation, bytes, total);
}

void MediaPlayer::fetchRange(std::uint64_t generation, std::int64_t from) {
    auto ask = HttpRequest::get(address_);
    // Both ends of an HTTP range are inclusive, hence the -1: from 0 this asks for
    // "bytes=0-262143".
    ask.addHeader("Range", "bytes=" + std::to_string(from) + "-" + std::to_string(from + kProbeBytes - 1));
    requestFrom_ = from;
    request_ = HttpClient::shared().send(
        std::move(ask), guarded(this, [this, generation, from](const HttpResponse& answer) {
            if (generation == generation_) rangeArrived(generation, from, answer);
        }),
        guarded(this, [this, generation, from](const HttpError& error) {
            if (generation != generation_) return;
            rangeFailed(generation, from, error.status() ? "HTTP " + std::to_string(error.status()) : error.description);
        }));
}

// Keeps the stretches disjoint and not even touching, which lets heldFrom look at a single entry.
// With 0-100 and 200-300 held, adding 100-200 steps back to the first, absorbs both and leaves
// 0-300.
void MediaPlayer::hold(std::int64_t from, std::int64_t to) {
    if (to <= from) return;
    // Joined with the stretches it touches.
    auto it = held_.upper_bound(from);
    if (it != held_.begin() && std::prev(it)->second >= from) --it;
    while (it != held_.end() && it->first <= to) {
        from = std::min(from, it->first);
        to = std::max(to, it->second);
        it = held_.erase(it);
    }
    held_[from] = to;
}

// With 0-300 held, asking from 50 gives 300, and asking from 400 gives 400 because the nearest
// stretch before it ends too early.
std::int64_t MediaPlayer::heldFrom(std::int64_t from) const {
    auto it = held_.upper_bound(from);
    if (it == held_.begin()) return from;
    --it;
    return std::max(from, it->second);
}

void MediaPlayer::rangeArrived(std::uint64_t generation, std::int64_t from, const HttpResponse& answer) {
    request_ = 0;
    // A server that ignores ranges sends the whole file.
    const bool ranged = answer.status == 206;
    // An unranged body is placed at 0 whatever offset was asked for, and its size becomes the
    // total.
    const std::int64_t at = ranged ? from : 0;
    if (ranged && totalBytes_ < 0) totalBytes_ = totalOfRange(answer);
    if (!ranged) totalBytes_ = std::int64_t(answer.body.size());
    hold(at, at + std::int64_t(answer.body.size()));
    if (status_ != Status::Loading) return bytesGrew();  // playing on: what counts is how far the bytes reach
    if (!answer.body.empty()) pieces_[at] = answer.body;
    readPieces(generation);
}

void MediaPlayer::rangeFailed(std::uint64_t generation, std::int64_t from, std::string error) {
    request_ = 0;
    if (status_ == Status::Loading) return failed(generation, std::move(error));
    // The stream stopped delivering: the position stalls where the bytes end, and the
    // bytes it then needs are asked for again.
    retryTimer_ = RunLoop::main().schedule(Seconds(kRetrySeconds), guarded(this, [this, generation] {
                                               // Cleared before bytesGrew, which asks for nothing
                                               // while a retry is pending.
                                               retryTimer_ = 0;
                                               if (generation == generation_) bytesGrew();
                                           }));
}

// Runs once for each range that arrives during loading. When the video reader wants a byte further
// on, that range is fetched and its arrival leads back here, with the earlier pieces kept, until
// the reader succeeds or the count of index reads is used up.
void MediaPlayer::readPieces(std::uint64_t generation) {
    VideoFile::Reading reading;
    if (auto video = VideoFile::inspect(pieces_, totalBytes_, &reading)) {
        pieces_.clear();
        return loadedVideo(*video);
    }
    // The index lies further on (after the frames, as recorded): read it where it lies.
    constexpr int kMostIndexReads = 8;
    // The count goes up only when the reader names a byte it wants. Past the limit the item is
    // judged by its fault, as unplayable or possibly a song.
    if (reading.fault == VideoFile::Fault::NeedsBytes && reading.wantedByte >= 0 && ++indexReads_ <= kMostIndexReads)
        return fetchRange(generation, reading.wantedByte);
    if (VideoFile::isUnplayableVideo(reading.fault)) return failed(generation, kUnreadable);
    const auto start = pieces_.find(0);
    loaded(generation, start == pieces_.end() ? std::string() : start->second, totalBytes_);
}

void MediaPlayer::loadedVideo(const VideoFile& video) {
    video_ = std::make_shared<const VideoFile>(video);
    status_ = Status::ReadyToPlay;
    length_ = video.seconds;
    // The start was given before the length was known. It is clamped before bytesGrew, which
    // measures from the current position.
    position_ = std::min(position_, length_);
    bytesGrew();
    fire(onReady);
    if (wantsPlay_) startRunning();
}

void MediaPlayer::bytesGrew() {
    // A song or playlist has no frame table: its length stands as read at loading and no further
    // ranges are fetched for it.
    if (!video_) return;
    // How far the bytes held reach on from the frame showing now: a stream is read where
    // it plays, as a seek moves it. A file's own length says nothing of where its frames
    // lie: one cut short holds fewer.
    const std::int64_t reach = heldFrom(video_->firstByteAt(currentTime()));
    // When the total is unknown, the bytes are taken as reaching everywhere, so a missing
    // Content-Range does not stall the video. The test on reach below then also holds against -1,
    // and nothing more is fetched.
    readable_ = std::min(length_, video_->secondsReadable(totalBytes_ < 0 ? INT64_MAX : reach));
    if (running_) scheduleEnd();
    else if (stalled_ && wantsPlay_ && position_ < playableEnd()) startRunning();
    // The rest of a stream is read on while the item is current, up to its last frame; a
    // range asked for elsewhere (before a seek) gives way.
    if (local_ || readable_ >= length_ || reach >= totalBytes_ || retryTimer_) return;
    if (request_) {
        // The running request already covers the next byte needed. One from 262144 serves a reach
        // of 300000, but after a seek to a reach of 1000000 it is cancelled and replaced.
        if (requestFrom_ <= reach && reach < requestFrom_ + kProbeBytes) return;
        HttpClient::shared().cancel(request_);
    }
    fetchRange(generation_, reach);
}

double MediaPlayer::playableEnd() const { return video_ ? readable_ : length_; }

void MediaPlayer::loaded(std::uint64_t generation, const std::string& bytes, std::int64_t totalBytes) {
    if (generation != generation_) return;
    pieces_.clear();
    // Its callers have read the bytes as a video already.
    auto duration = MediaDuration::ofNonVideo(bytes, totalBytes);
    if (!duration) return failed(generation, kUnreadable);
    status_ = Status::ReadyToPlay;
    live_ = duration->live;
    length_ = readable_ = duration->seconds;
    // A live item has a length of 0, so clamping would throw its start away.
    if (!live_) position_ = std::min(position_, length_);
    fire(onReady);
    if (wantsPlay_) startRunning();
}

void MediaPlayer::failed(std::uint64_t generation, std::string error) {
    if (generation != generation_) return;
    status_ = Status::Failed;
    error_ = std::move(error);
    running_ = false;
    fire(onFailed);
}

double MediaPlayer::currentTime() const {
    if (!running_) return position_;
    const double ran = std::chrono::duration<double>(Clock::current()->now() - since_).count();
    // Between timer turns the clock may pass the end, so the result is capped: from 10 with 12
    // playable, 5 seconds later it is 12. The inner max keeps the position from moving back when
    // the playable end lies before it.
    return live_ ? position_ + ran : std::min(std::max(position_, playableEnd()), position_ + ran);
}

std::optional<double> MediaPlayer::duration() const {
    if (status_ != Status::ReadyToPlay || live_) return std::nullopt;
    return length_;
}

void MediaPlayer::play() {
    // Noted even while loading; loadedVideo and loaded look at it and start then.
    wantsPlay_ = true;
    if (status_ != Status::ReadyToPlay || running_) return;
    if (!live_ && position_ >= length_) {
        position_ = 0;  // played to the end: from the start again
        // The readable end was measured from the old position, so it is worked out again from the
        // start.
        bytesGrew();
    }
    startRunning();
}

void MediaPlayer::watchNetwork(const std::string& remoteAddress) {
    if (networkObserver_) NotificationCenter::defaultCenter().removeObserver(networkObserver_);
    networkObserver_ = 0;
    network_.reset();
    stalled_ = false;
    if (remoteAddress.empty()) return;
    network_ = Reachability::reachabilityWithHostName(hostOf(remoteAddress));
    network_->startNotifier();
    networkObserver_ = NotificationCenter::defaultCenter().addObserver(
        kNetworkReachabilityChangedNotification, guarded(this, [this](const Notification& note) {
            // The pointer form of any_cast gives null for another type instead of throwing, and
            // the comparison leaves out changes reported by other players' watchers.
            const auto* sender = std::any_cast<std::shared_ptr<Reachability>>(&note.object);
            if (sender && *sender == network_) networkChanged();
        }));
}

bool MediaPlayer::streamReadable() const { return !network_ || network_->status() != Reachability::NotReachable; }

void MediaPlayer::networkChanged() {
    if (streamReadable()) {
        // startRunning checks the bytes as well, so a host that is back with no frames held leaves
        // the player stalled.
        if (stalled_ && wantsPlay_ && status_ == Status::ReadyToPlay) startRunning();
        return;
    }
    if (!running_) return;
    stall();
}

namespace {
std::weak_ptr<MediaPlayer>& latestRunning() {
    // Held weakly, so being the latest does not keep a player alive.
    static std::weak_ptr<MediaPlayer> latest;
    return latest;
}
}  // namespace

std::shared_ptr<MediaPlayer> MediaPlayer::playingNow() {
    auto latest = latestRunning().lock();
    // If the latest one is paused or stalled this is null, even while an earlier player still
    // runs.
    return latest && latest->rate() == 1 ? latest : nullptr;
}

bool MediaPlayer::waitsForBytes() const {
    // A position at the true end is not waiting, hence the test against the length. A local item
    // has no network_ and counts as readable.
    return !streamReadable() || (!live_ && position_ >= playableEnd() && position_ < length_);
}

void MediaPlayer::startRunning() {
    // Nothing more of the stream arrives (its host is out of reach, or the bytes held end
    // here): the player waits.
    if (waitsForBytes()) {
        stalled_ = true;
        fire(onStalled);
        return;
    }
    stalled_ = false;
    running_ = true;
    latestRunning() = weak_from_this();
    // Pairs with position_: currentTime adds the time since this moment to it, so the two must be
    // set together.
    since_ = Clock::current()->now();
    scheduleEnd();
    fire(onTimeJumped);
}

void MediaPlayer::stopRunning() {
    // Read before running_ is cleared, because currentTime then returns the old position_ and the
    // time run would be lost.
    position_ = currentTime();
    running_ = false;
    if (endTimer_) RunLoop::main().cancel(endTimer_);
    endTimer_ = 0;
}

void MediaPlayer::pause() {
    wantsPlay_ = false;
    stalled_ = false;  // paused, no longer waiting to play
    if (!running_) return;
    stopRunning();
    fire(onTimeJumped);
}

void MediaPlayer::seek(double seconds) {
    if (status_ == Status::NoItem || status_ == Status::Failed) return;
    const bool wasRunning = running_;
    if (running_) stopRunning();
    position_ = std::max(0.0, seconds);
    if (status_ == Status::ReadyToPlay && !live_) position_ = std::min(position_, length_);
    if (status_ != Status::ReadyToPlay) return;  // taken as the start once loaded
    // How far it plays from here, and the bytes it needs read from here.
    bytesGrew();
    // A stalled video was not running before the seek; bytesGrew has tried to resume it already if
    // frames are held at the new place.
    if (wasRunning && !running_) {
        if (waitsForBytes()) {
            stalled_ = true;
            fire(onStalled);
        } else {
            // Started here instead of through startRunning, which would fire onTimeJumped in
            // addition to the call below.
            running_ = true;
            since_ = Clock::current()->now();
            scheduleEnd();
        }
    }
    fire(onTimeJumped);
}

// Replaces the end timer, as the playable end or the position has changed. With 30 seconds
// playable and the position at 12 it fires after 18; with nothing left, after 0.
void MediaPlayer::scheduleEnd() {
    if (live_) return;
    if (endTimer_) RunLoop::main().cancel(endTimer_);
    endTimer_ = RunLoop::main().schedule(Seconds(std::max(0.0, playableEnd() - currentTime())),
                                         guarded(this, [this] { reachedEnd(); }));
}

// wantsPlay_ stays set, which is what lets bytesGrew or networkChanged resume later.
void MediaPlayer::stall() {
    stopRunning();
    stalled_ = true;
    fire(onStalled);
    fire(onTimeJumped);
}

void MediaPlayer::reachedEnd() {
    endTimer_ = 0;
    // The frames held end before the video does: wait there for more.
    if (playableEnd() < length_) return stall();
    // Set exactly to the length, so the next play sees the end and starts over.
    position_ = length_;
    running_ = wantsPlay_ = false;
    fire(onPlayedToEnd);
    fire(onTimeJumped);
    NotificationCenter::defaultCenter().post(kDidPlayToEndNotification, this);
}

void MediaPlayer::setPeriodicTimeObserver(Seconds interval, std::function<void()> observer) {
    if (periodicTimer_) RunLoop::main().cancel(periodicTimer_);
    periodicTimer_ = 0;
    periodicInterval_ = interval;
    // Stored even when no timer can start yet, so replaceCurrentItem can start it with an item.
    // The ticks do not depend on running_ and go on through a pause.
    periodicObserver_ = std::move(observer);
    if (!periodicObserver_ || interval.count() <= 0 || address_.empty()) return;
    periodicTimer_ = RunLoop::main().schedule(interval, guarded(this, [this] { fire(periodicObserver_); }), true);
}

}  // namespace hv
