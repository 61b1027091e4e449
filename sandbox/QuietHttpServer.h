#pragma once
#include <httplib.h>

#include <cstddef>
#include <string>

namespace hv::sandbox {

// cpp-httplib's server with one change: a kept-alive connection sleeps until its next
// request arrives, its keep-alive time runs out or the server stops. (The library's own
// loop wakes every 10 ms to look, which keeps an idle process busy.) The server is
// stopped with `stopServing`, which also wakes the idle connections so that they close
// at once.
class QuietHttpServer : public httplib::Server {
public:
    QuietHttpServer();
    ~QuietHttpServer() override;
    QuietHttpServer(const QuietHttpServer&) = delete;
    QuietHttpServer& operator=(const QuietHttpServer&) = delete;

    void stopServing();

private:
    class ConnectionStream;
    bool process_and_close_socket(socket_t sock) override;
    // Sleeps until `sock` can be read (true), or the timeout passes or the server is
    // stopping (false). A negative timeout waits without limit.
    bool waitUntilReadable(socket_t sock, int timeoutMs) const;

    int stopFd_ = -1;  // an eventfd, readable once the server is stopping
};

}  // namespace hv::sandbox
