#pragma once
#include <httplib.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace hv::sandbox {

// cpp-httplib's server with these changes:
// - a kept-alive connection sleeps until its next request arrives, its keep-alive time
//   runs out or the server stops (the library's own loop wakes every 10 ms to look,
//   which keeps an idle process busy);
// - a request's head (its request line and headers) must be complete within a few
//   seconds of the request's start, however slowly it trickles in;
// - one peer holds at most a share of the server's threads: its connections beyond
//   that are closed at once, so idle connections of one peer cannot stall the others.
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

private:
    class ConnectionStream;
    bool process_and_close_socket(socket_t sock) override;
    // Sleeps until `sock` can be read (true), or the timeout passes or the server is
    // stopping (false). A negative timeout waits without limit.
    bool waitUntilReadable(socket_t sock, int timeoutMs) const;

    // Counts a connection of `peer`; false (counting nothing) when the peer holds its
    // share already.
    bool admit(const std::string& peer);
    void release(const std::string& peer);

    int stopFd_ = -1;  // an eventfd, readable once the server is stopping
    std::mutex peersMutex_;
    std::map<std::string, int> peers_;  // address -> connections being served
};

}  // namespace hv::sandbox
