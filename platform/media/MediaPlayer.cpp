#include "platform/media/MediaPlayer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/MediaDuration.h"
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
    endTimer_ = periodicTimer_ = 0;
}

void MediaPlayer::replaceCurrentItem(const std::string& address, double startSeconds) {
    clearTimers();
    if (request_) HttpClient::shared().cancel(request_);
    request_ = 0;
    const std::uint64_t generation = ++generation_;
    address_ = address;
    running_ = wantsPlay_ = live_ = false;
    length_ = 0;
    error_.clear();
    position_ = std::max(0.0, startSeconds);
    local_ = !isRemote(address);
    watchNetwork(local_ ? std::string() : address);
    if (address.empty()) {
        status_ = Status::NoItem;
        return;
    }
    status_ = Status::Loading;
    if (periodicObserver_) setPeriodicTimeObserver(periodicInterval_, periodicObserver_);
    if (local_) {
        std::ifstream in(localPath(address), std::ios::binary);
        if (!in) {
            // Reported on the loop, as a remote failure is: the caller has its handlers set by then.
            RunLoop::main().post(guarded(this, [this, generation] { failed(generation, "文件不存在"); }));
            return;
        }
        std::string bytes(std::size_t(kProbeBytes), '\0');
        in.read(bytes.data(), kProbeBytes);
        bytes.resize(std::size_t(in.gcount()));
        in.clear();
        in.seekg(0, std::ios::end);
        const std::int64_t total = std::int64_t(in.tellg());
        RunLoop::main().post(
            guarded(this, [this, generation, total, bytes = std::move(bytes)] { loaded(generation, bytes, total); }));
        return;
    }
    auto probe = HttpRequest::get(address);
    probe.addHeader("Range", "bytes=0-" + std::to_string(kProbeBytes - 1));
    request_ = HttpClient::shared().send(
        std::move(probe),
        guarded(this, [this, generation](const HttpResponse& answer) {
            if (generation != generation_) return;
            request_ = 0;
            loaded(generation, answer.body, answer.status == 206 ? totalOfRange(answer) : -1);
        }),
        guarded(this, [this, generation](const HttpError& error) {
            if (generation != generation_) return;
            request_ = 0;
            failed(generation, error.status() ? "HTTP " + std::to_string(error.status()) : error.description);
        }));
}

void MediaPlayer::loaded(std::uint64_t generation, const std::string& bytes, std::int64_t totalBytes) {
    if (generation != generation_) return;
    auto duration = MediaDuration::of(bytes, totalBytes);
    if (!duration) return failed(generation, "無法讀取的媒體文件");
    status_ = Status::ReadyToPlay;
    live_ = duration->live;
    length_ = duration->seconds;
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
    return live_ ? position_ + ran : std::min(length_, position_ + ran);
}

std::optional<double> MediaPlayer::duration() const {
    if (status_ != Status::ReadyToPlay || live_) return std::nullopt;
    return length_;
}

void MediaPlayer::play() {
    wantsPlay_ = true;
    if (status_ != Status::ReadyToPlay || running_) return;
    if (!live_ && position_ >= length_) position_ = 0;  // played to the end: from the start again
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
            const auto* sender = std::any_cast<std::shared_ptr<Reachability>>(&note.object);
            if (sender && *sender == network_) networkChanged();
        }));
}

bool MediaPlayer::streamReadable() const { return !network_ || network_->status() != Reachability::NotReachable; }

void MediaPlayer::networkChanged() {
    if (streamReadable()) {
        if (stalled_ && wantsPlay_ && status_ == Status::ReadyToPlay) startRunning();
        return;
    }
    if (!running_) return;
    stopRunning();
    stalled_ = true;
    fire(onStalled);
    fire(onTimeJumped);
}

void MediaPlayer::startRunning() {
    // Nothing more of the stream arrives: the player waits for its host.
    if (!streamReadable()) {
        stalled_ = true;
        fire(onStalled);
        return;
    }
    stalled_ = false;
    running_ = true;
    since_ = Clock::current()->now();
    scheduleEnd();
    fire(onTimeJumped);
}

void MediaPlayer::stopRunning() {
    position_ = currentTime();
    running_ = false;
    if (endTimer_) RunLoop::main().cancel(endTimer_);
    endTimer_ = 0;
}

void MediaPlayer::pause() {
    wantsPlay_ = false;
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
    if (wasRunning) {
        running_ = true;
        since_ = Clock::current()->now();
        scheduleEnd();
    }
    fire(onTimeJumped);
}

void MediaPlayer::scheduleEnd() {
    if (live_) return;
    if (endTimer_) RunLoop::main().cancel(endTimer_);
    endTimer_ = RunLoop::main().schedule(Seconds(std::max(0.0, length_ - position_)),
                                         guarded(this, [this] { reachedEnd(); }));
}

void MediaPlayer::reachedEnd() {
    endTimer_ = 0;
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
    periodicObserver_ = std::move(observer);
    if (!periodicObserver_ || interval.count() <= 0 || address_.empty()) return;
    periodicTimer_ = RunLoop::main().schedule(interval, guarded(this, [this] { fire(periodicObserver_); }), true);
}

}  // namespace hv
