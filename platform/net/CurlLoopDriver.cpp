/*
 * Runs libcurl's multi interface on the main run loop. libcurl tells onSocket and onTimer what to
 * wait for, the loop waits, and act carries each event back to libcurl and then reports finished
 * transfers. The socket map mirrors what libcurl wants of each socket, and stepReady polls it
 * directly so that add and takeInReady can move transfers on without a turn of the loop. libcurl
 * and the loop's callbacks hold this object's address, so the destructor has to withdraw them.
 */
#include "platform/net/CurlLoopDriver.h"

#include <poll.h>

#include <chrono>
#include <utility>
#include <vector>

namespace hv {

CurlLoopDriver::CurlLoopDriver(Finished onFinished) : multi_(curl_multi_init()), onFinished_(std::move(onFinished)) {
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlLoopDriver::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlLoopDriver::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
}

CurlLoopDriver::~CurlLoopDriver() {
    auto& loop = RunLoop::main();
    // Cleaning up closes the pool's connections, which may still call back.
    curl_multi_cleanup(multi_);
    // The map is walked only after the cleanup, because onSocket may erase entries from it during
    // that call.
    for (auto& [socket, watched] : sockets_) loop.unwatch(watched.watch);
    sockets_.clear();
    if (alarm_) loop.clearAlarm(alarm_);
}

void CurlLoopDriver::add(CURL* easy) {
    curl_multi_add_handle(multi_, easy);
    // Inside a step (a redirect followed as a transfer finishes) libcurl's timer starts it.
    if (acting_) return;
    // Running libcurl's timer by hand starts the new transfer now instead of when the alarm fires.
    act(CURL_SOCKET_TIMEOUT, 0);
    // A connection that is ready at once (one on this machine) takes the request now; one
    // still being made takes it when the loop sees it ready. A request already out waits
    // for its answer on the loop.
    for (int step = 0; step < kStartSteps; ++step)
        if (!stepReady(true)) break;
}

void CurlLoopDriver::remove(CURL* easy) { curl_multi_remove_handle(multi_, easy); }

void CurlLoopDriver::act(curl_socket_t socket, int events) {
    // A finished callback can lead back here, and only the outermost call may clear the flag;
    // otherwise add would step libcurl in the middle of a step.
    const bool outer = !std::exchange(acting_, true);
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
        if (msg->msg == CURLMSG_DONE) onFinished_(msg->easy_handle, msg->data.result);
    if (outer) acting_ = false;
}

void CurlLoopDriver::takeInReady() {
    stepReady(false);
    if (alarm_ && std::chrono::steady_clock::now() >= alarmAt_) {
        // The alarm is cleared before the step, so it does not fire again for the same timeout,
        // and a new one set by onTimer during the step is kept.
        RunLoop::main().clearAlarm(std::exchange(alarm_, 0));
        act(CURL_SOCKET_TIMEOUT, 0);
    }
}

bool CurlLoopDriver::stepReady(bool writingOnly) {
    // The ready sockets are gathered in a list of their own because act can change the map through
    // onSocket.
    std::vector<pollfd> fds;
    for (auto& [socket, watched] : sockets_)
        if (watched.write || (watched.read && !writingOnly))
            fds.push_back({socket, static_cast<short>((watched.read ? POLLIN : 0) | (watched.write ? POLLOUT : 0)), 0});
    // A zero timeout makes poll return at once; a poll error counts as nothing ready.
    if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0) return false;
    bool stepped = false;
    for (const auto& p : fds) {
        // poll reports these two unasked, even for a socket watched only for writing.
        const bool failed = p.revents & (POLLERR | POLLHUP);
        int events = ((p.revents & POLLIN) ? CURL_CSELECT_IN : 0) | ((p.revents & POLLOUT) ? CURL_CSELECT_OUT : 0) |
                     (failed ? CURL_CSELECT_ERR : 0);
        // A step for an earlier socket may have closed this one.
        if (!events || !sockets_.count(p.fd)) continue;
        act(p.fd, events);
        stepped = true;
    }
    return stepped;
}

int CurlLoopDriver::onSocket(CURL*, curl_socket_t socket, int what, void* data, void*) {
    auto* self = static_cast<CurlLoopDriver*>(data);
    auto& loop = RunLoop::main();
    auto found = self->sockets_.find(socket);
    if (what == CURL_POLL_REMOVE) {
        if (found != self->sockets_.end()) {
            loop.unwatch(found->second.watch);
            self->sockets_.erase(found);
        }
        return 0;
    }
    // libcurl passes the whole new interest, not a change to it, so both flags are replaced.
    const bool read = what & CURL_POLL_IN, write = what & CURL_POLL_OUT;
    if (found != self->sockets_.end()) {
        found->second.read = read;
        found->second.write = write;
        loop.changeWatch(found->second.watch, read, write);
        return 0;
    }
    WatchId watch = loop.watch(socket, read, write, [self, socket](bool readable, bool writable) {
        self->act(socket, (readable ? CURL_CSELECT_IN : 0) | (writable ? CURL_CSELECT_OUT : 0));
    });
    self->sockets_.emplace(socket, Socket{watch, read, write});
    return 0;
}

int CurlLoopDriver::onTimer(CURLM*, long timeoutMs, void* data) {
    auto* self = static_cast<CurlLoopDriver*>(data);
    auto& loop = RunLoop::main();
    // At most one alarm is kept: a new timeout replaces the old one, and a negative one leaves
    // none.
    if (self->alarm_) loop.clearAlarm(std::exchange(self->alarm_, 0));
    if (timeoutMs < 0) return 0;
    const Seconds delay(static_cast<double>(timeoutMs) / 1000.0);
    self->alarmAt_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay);
    // Even a timeout of 0 goes through the loop, since libcurl must not be stepped from inside its
    // own callback.
    self->alarm_ = loop.setAlarm(delay, [self] {
        // The id is forgotten before the step, which may store a new one through onTimer.
        self->alarm_ = 0;
        self->act(CURL_SOCKET_TIMEOUT, 0);
    });
    return 0;
}

}  // namespace hv
