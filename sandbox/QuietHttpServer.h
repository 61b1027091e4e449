#pragma once
#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace hv::sandbox {

// cpp-httplib's server with these changes:
// - a kept-alive connection sleeps until its next request arrives, its keep-alive time
//   runs out or the server stops (the library's own loop wakes every 10 ms to look,
//   which keeps an idle process busy);
// - a request's head (its request line and headers) must be complete within a few
//   seconds of the request's start (for a connection's first request, of its accept),
//   however slowly it trickles in;
// - one peer holds at most a share of the server's threads: its connections beyond
//   that are closed at once, so idle connections of one peer cannot stall the others;
// - connections still waiting for a complete head hold at most half the threads over
//   all peers: a newcomer closes the one that has waited longest, so silent connections
//   from many addresses cannot stall a request either;
// - a head is at most 64 KB (431) and a body at most the payload limit, however it is
//   sent (413, with a chunked body too), refused as soon as it passes the limit.
// The server is stopped with `stopServing`, which also wakes the idle connections so
// that they close at once.
class QuietHttpServer : public httplib::Server {
public:
    QuietHttpServer();
    ~QuietHttpServer() override;
    QuietHttpServer(const QuietHttpServer&) = delete;
    QuietHttpServer& operator=(const QuietHttpServer&) = delete;

    void stopServing();
    // Once bound: lets a burst of connections wait to be accepted instead of being turned
    // away (the library listens with room for five).
    void widenBacklog();

    static constexpr int kHeadMilliseconds = 3000;
    static constexpr int kConnectionsPerPeer = 24;
    static constexpr std::size_t kThreads = 64;
    static constexpr std::size_t kWaitingForHeads = kThreads / 2;
    static constexpr std::size_t kMaxHeadBytes = 64 * 1024;

private:
    class ConnectionStream;

    bool process_and_close_socket(socket_t sock) override;
    // Sleeps until `sock` can be read (true), or the timeout passes or the server is
    // stopping (false). A negative timeout waits without limit.
    bool waitUntilReadable(socket_t sock, int timeoutMs) const;
    void lingerAfterRefusal(socket_t sock) const;

    // Counts a connection of `peer`; false (counting nothing) when the peer holds its
    // share already.
    bool admit(const std::string& peer);
    void release(const std::string& peer);
    // A connection starts waiting for a request's head: when half the threads wait
    // already, the one that has waited longest is shut down to make room.
    // The number returned names the connection's place to `stopWaiting`.
    std::uint64_t startWaiting(socket_t sock);
    void stopWaiting(std::uint64_t place);

    int stopFd_ = -1;  // an eventfd, readable once the server is stopping
    std::mutex peersMutex_;
    std::map<std::string, int> peers_;  // address -> connections being served
    // Connections without a complete head, oldest first.
    std::map<std::uint64_t, socket_t> waiting_;
    std::uint64_t nextPlace_ = 0;
};

}  // namespace hv::sandbox
