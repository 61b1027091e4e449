#pragma once
#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <map>

#include "platform/core/RunLoop.h"

namespace hv {

// Drives a libcurl multi handle from the main run loop instead of a thread of its own:
// its sockets are the loop's watches and its timer is a real-time alarm, so an answer is
// read and handed on by the thread that waits for it, with no other thread to wake in
// between. Main thread only. Whoever adds a transfer removes it before the driver goes.
class CurlLoopDriver {
public:
    // Connections one multi handle opens to a host at the most, as a browser keeps to:
    // more transfers wait for one of them, and a server that caps each peer's
    // connections is not met with a crowd.
    static constexpr long kConnectionsPerHost = 6;
    // Called for each transfer that has finished, outside libcurl's callbacks.
    using Finished = std::function<void(CURL* easy, CURLcode result)>;

    explicit CurlLoopDriver(Finished onFinished);
    ~CurlLoopDriver();
    CurlLoopDriver(const CurlLoopDriver&) = delete;
    CurlLoopDriver& operator=(const CurlLoopDriver&) = delete;

    CURLM* multi() const { return multi_; }
    // Adds a transfer and starts it at once, without waiting: its request leaves as far
    // as its connection allows before the loop turns again.
    void add(CURL* easy);
    void remove(CURL* easy);
    // Takes in what the sockets hold now and runs libcurl's timer when it is due, without
    // waiting.
    void takeInReady();

private:
    struct Socket {
        WatchId watch = 0;
        bool read = false;
        bool write = false;
    };
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* driver, void* socketData);
    static int onTimer(CURLM* multi, long timeoutMs, void* driver);
    // One step of libcurl's work for `socket` (or its timer), then the finished transfers.
    void act(curl_socket_t socket, int events);
    // A step for each socket that is ready now (of those being written to, when
    // `writingOnly`); false when none was.
    bool stepReady(bool writingOnly);
    // Steps a new transfer may take at once (connect, send) before the loop takes over.
    static constexpr int kStartSteps = 4;

    CURLM* multi_ = nullptr;
    Finished onFinished_;
    std::map<curl_socket_t, Socket> sockets_;
    AlarmId alarm_ = 0;
    std::chrono::steady_clock::time_point alarmAt_;
    bool acting_ = false;
};

}  // namespace hv
