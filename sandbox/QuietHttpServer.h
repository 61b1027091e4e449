#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "sandbox/BodyBudget.h"

namespace hv::sandbox {

// cpp-httplib's server with these changes:
// - a kept-alive connection sleeps until its next request arrives, its keep-alive time
//   runs out or the server stops (the library's own loop wakes every 10 ms to look,
//   which keeps an idle process busy);
// - a request (its request line, headers and body) must be in within a few seconds of
//   its start (for a connection's first request, of its accept) and the time its body,
//   as its head declares it, takes at a least rate, at most a flat ceiling (a body of
//   unstated length, chunked, has the ceiling): the deadline is fixed once the head is
//   in, whatever the body's bytes do after, and past it the connection is closed;
// - one peer holds at most a share of the server's threads: a connection holds a place
//   only while a request on it is due or being read or answered (from its accept for its
//   first request, from its first bytes for a later one), and one beyond the share is
//   closed at once, so connections of one peer cannot stall the others; the place is let
//   go just before the last bytes of the answer are written, so a peer asking fewer
//   things at once than its share is never closed on, however soon it comes back and
//   whatever became of its earlier connections (idle, closed, or their threads still busy);
// - an answer whose body is in memory goes out in one write, head and body together,
//   and no socket waits to gather small writes (no Nagle), so that a kept-alive
//   connection's answer does not wait for the peer's delayed acknowledgement; a
//   connection is kept for many requests (kRequestsPerConnection);
// - connections still waiting for a whole request (idle, or reading its head or body)
//   hold at most half the threads over all peers: a newcomer closes one whose peer has
//   gone if there is one, else the idle one that has waited longest, and only when none
//   is idle the one reading the longest (a
//   connection's first wait counts from its accept, however late a thread takes it up, and
//   one whose request has come in is reading though its thread has not woken to it yet),
//   so slow connections from many addresses cannot stall a request, nor newcomers cut
//   one off;
// - a head is at most 64 KB (431) and a body at most the payload limit, however it is
//   sent (413, with a chunked body too), refused as soon as it passes the limit; the
//   bodies being read and handled hold a budget of bytes over all connections, of which
//   one network (an address's /24 or /64, see PeerNetwork) holds at most a share, and a
//   body that would pass either is refused (503) as soon as it would; a body is let go
//   of once it is answered;
// - the allocator gives the memory of large bodies back to the system once they are
//   freed, so that rounds of them on many threads do not leave the process holding
//   gigabytes;
// - a "Range" header is the handler's business: the library would answer 416 itself
//   to ranges it cannot read (a suffix, an end too large for its numbers).
// Handlers are registered with `answerAll`; once bound, the server runs with `serve` and
// is stopped with `stopServing`, which also wakes the idle connections so that they close
// at once.
class QuietHttpServer : public httplib::Server {
public:
    QuietHttpServer();
    ~QuietHttpServer() override;
    QuietHttpServer(const QuietHttpServer&) = delete;
    QuietHttpServer& operator=(const QuietHttpServer&) = delete;

    // Answers every GET and POST with `handler`, once the request is read in full. The
    // handler may take (move) the request's body and files.
    using Handler = std::function<void(httplib::Request&, httplib::Response&)>;
    void answerAll(Handler handler);
    // Called with each request and its answer once the answer has been sent (and its place
    // let go).
    void logAnswers(httplib::Logger logger) { requestLogger_ = std::move(logger); }

    // Accepts connections on the bound socket and serves them until `stopServing`. One
    // connection that cannot be accepted (reset before it was taken, the process or the
    // system short of descriptors or memory for a moment) is let go and the next one
    // taken: the library's own loop would stop listening for good on it, and every later
    // request would be refused.
    void serve();
    void stopServing();
    // Once bound: lets a burst of connections wait to be accepted instead of being turned
    // away (the library listens with room for five).
    void widenBacklog();
    // How long after its start a request is due (kHeadMilliseconds by default); set
    // before serving.
    void setRequestDeadline(std::chrono::milliseconds deadline) { headMilliseconds_ = static_cast<int>(deadline.count()); }
    // The most time a body's length may add to its request's deadline
    // (kBodyMillisecondsCeiling by default); set before serving.
    void setBodyTimeCeiling(std::chrono::milliseconds ceiling) { bodyCeilingMilliseconds_ = ceiling.count(); }
    // The bytes of bodies being read or handled now, over all connections.
    std::size_t bodyBytesInFlight() const { return bodies_.held(); }
    // The connections taken up and still without a complete request (idle, or reading one).
    std::size_t connectionsWaiting() const;
    // The connections closed since the server started serving.
    std::size_t connectionsClosed() const { return closed_; }

    // A request is due this long after its start, and a body adds the time its declared
    // length takes at the least rate, up to the ceiling (a body of the payload limit
    // comes in at 140 KB a second or more).
    static constexpr int kHeadMilliseconds = 3000;
    static constexpr std::size_t kLeastBodyBytesPerSecond = 32 * 1024;
    static constexpr long long kBodyMillisecondsCeiling = 120'000;
    static constexpr std::size_t kBodyBytesInFlight = 64u << 20;
    // One network's share of the bodies in flight; never less than one body of the
    // payload limit.
    static constexpr std::size_t kBodyBytesPerNetwork = kBodyBytesInFlight / 4;
    static constexpr int kConnectionsPerPeer = 24;
    // The requests one kept-alive connection serves before it closes: a client's handshake
    // is spread over a thousand requests, and a connection that never pauses still ends in
    // the end (an idle one ends after the keep-alive time, and a peer's connections stay
    // within its share whatever this is).
    static constexpr std::size_t kRequestsPerConnection = 1000;
    static constexpr std::size_t kThreads = 64;
    static constexpr std::size_t kWaitingForHeads = kThreads / 2;
    static constexpr std::size_t kMaxHeadBytes = 64 * 1024;

private:
    class ConnectionStream;

    // The log is written through `logAnswers`: the library's own logger marks the end of
    // each answer.
    using httplib::Server::set_logger;
    void answerSent(const httplib::Request& request, const httplib::Response& response);

    bool process_and_close_socket(socket_t sock) override;
    // Sleeps until `sock` can be read (true), or the timeout passes or the server is
    // stopping (false). A negative timeout waits without limit.
    bool waitUntilReadable(socket_t sock, int timeoutMs) const;
    void lingerAfterRefusal(socket_t sock) const;

    // Counts a connection of `peer` with a request due; false (counting nothing) when the
    // peer holds its share already.
    bool admit(const std::string& peer);
    void release(const std::string& peer);
    // A connection starts waiting for a request (`reading` one already, or idle), at
    // `place` in the order of waits (its accept's for its first request; now's when none
    // is given): when more than half the threads wait, one whose peer has gone is shut
    // down to make room, else the idle one that has waited longest, which may be this
    // one, else the one reading longest. The number returned names the connection's place to `stopWaiting`.
    std::uint64_t startWaiting(socket_t sock, bool reading, std::optional<std::uint64_t> place = std::nullopt);
    void stopWaiting(std::uint64_t place);
    // The connection waiting in `place` has begun a request: it is no longer idle.
    void startReading(std::uint64_t place);
    // Counts `bytes` more of `network`'s bodies in flight; false (counting nothing) past
    // the budget or the network's share.
    bool holdBodyBytes(const std::string& network, std::size_t bytes);
    void releaseBodyBytes(const std::string& network, std::size_t bytes);

    // The connection whose request this thread reads and answers.
    static thread_local ConnectionStream* serving_;

    int stopFd_ = -1;  // an eventfd, readable once the server is stopping
    mutable std::mutex peersMutex_;
    std::map<std::string, int> peers_;  // address -> connections with a request due or in hand
    // Connections without a complete request, oldest first: idle ones (waiting for a
    // request to begin) and those reading one.
    struct Waiting {
        socket_t sock;
        bool reading;
    };
    std::map<std::uint64_t, Waiting> waiting_;
    // The next place in the order of waits: accepts take theirs on the listening thread.
    std::atomic<std::uint64_t> nextPlace_{0};
    std::atomic<std::size_t> closed_{0};
    int headMilliseconds_ = kHeadMilliseconds;
    long long bodyCeilingMilliseconds_ = kBodyMillisecondsCeiling;
    BodyBudget bodies_{kBodyBytesInFlight};  // bodies read and not yet let go
    httplib::Logger requestLogger_;
};

}  // namespace hv::sandbox
