#include "sandbox/QuietHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <malloc.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "sandbox/GrowingThreadPool.h"
#include "sandbox/PeerNetwork.h"

namespace hv::sandbox {

namespace {

int milliseconds(time_t sec, time_t usec) { return static_cast<int>(sec * 1000 + usec / 1000); }

// The place in the order of waits of the connection this thread has taken up, as the
// listening thread accepted it.
thread_local std::uint64_t acceptedPlace = 0;

// The pool, whose jobs are the accepted connections: each takes its place in
// the order of waits as it is accepted, so that a busy machine taking connections up out
// of order does not make a newcomer look as if it had waited longest.
class AcceptOrderQueue : public httplib::TaskQueue {
public:
    AcceptOrderQueue(std::size_t threads, std::atomic<std::uint64_t>& nextPlace) : pool_(threads), nextPlace_(nextPlace) {}

    void enqueue(std::function<void()> job) override {
        pool_.enqueue([job = std::move(job), place = nextPlace_++] {
            acceptedPlace = place;
            job();
        });
    }
    void shutdown() override { pool_.shutdown(); }
    void on_idle() override { pool_.on_idle(); }

private:
    GrowingThreadPool pool_;
    std::atomic<std::uint64_t>& nextPlace_;
};

std::pair<std::string, int> addressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return {text, ntohs(v4.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return {text, ntohs(v6.sin6_port)};
    }
    return {};
}

// A body is read into a string that doubles as it grows, on whichever of the pool's
// threads serves it. By its own rule the allocator would raise the size from which it
// maps a block by itself to the largest block freed so far, and let each thread's arena
// keep twice that free: rounds of large bodies on many threads would leave the process
// holding gigabytes it no longer uses. Fixed sizes keep it to what it holds: a large
// block is mapped by itself and given back when freed, and an arena gives back what it
// holds free at its end past a few hundred kilobytes. (A process-wide setting: the app
// that runs the server inside itself keeps it too, at no cost worth the name.)
void boundTheAllocator() {
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int kLargeBlock = 256 * 1024;
        ::mallopt(M_MMAP_THRESHOLD, kLargeBlock);
        ::mallopt(M_TRIM_THRESHOLD, kLargeBlock);
    });
}

}  // namespace

// A "Range" header reaches the library under this name (of the same length, so that it
// can be renamed in place) and the handler under its own again.
constexpr char kRangeLine[] = "range:";
constexpr char kHiddenRange[] = "X-Rng";
static_assert(sizeof kHiddenRange == sizeof kRangeLine - 1);

// The library's stream over one connection: reads are buffered (its request parser
// reads a byte at a time) and wait for data with the server's read timeout, or until
// the server stops. While a request is read they wait no later than its deadline (the
// head's, then, once the head is in, the one its body's declared length sets); the head
// ends at its first empty line. The bytes of a request are counted as the parser
// takes them: past the head's or the body's limit, or the budget of bodies in flight,
// the stream answers the refusal itself, and from then on reads nothing and writes
// nowhere. The head of an answer whose body is in memory is held until the body joins it,
// so that both go in one write. The stream holds the connection's place among its peer's.
class QuietHttpServer::ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(QuietHttpServer& server, socket_t sock, std::uint64_t place)
        : server_(server), sock_(sock), acceptedPlace_(place),
          readTimeoutMs_(milliseconds(server.read_timeout_sec_, server.read_timeout_usec_)),
          writeTimeoutMs_(milliseconds(server.write_timeout_sec_, server.write_timeout_usec_)) {
        int port = 0;
        get_remote_ip_and_port(peer_, port);
        network_ = networkOf(peer_);
    }

    ~ConnectionStream() override {
        stopWaiting();
        letGoOfBody();
        letGoOfPlace();
    }

    // Counts the connection among its peer's as a request on it begins; false when the peer
    // has its share of requests being read or answered already.
    bool takePlace() {
        placeTaken_ = placeTaken_ || server_.admit(peer_);
        placeRefused_ = !placeTaken_;
        return placeTaken_;
    }
    bool placeRefused() const { return placeRefused_; }
    // The connection no longer counts against its peer: the last bytes of its answer are
    // about to go, or it ends without one.
    void letGoOfPlace() {
        if (placeTaken_) server_.release(peer_);
        placeTaken_ = false;
    }

    const std::string& peer() const { return peer_; }
    bool hasBuffered() const { return start_ < end_; }
    bool refused() const { return refused_; }
    // The head did not come in time: the connection ends unanswered.
    bool abandoned() const { return abandoned_; }

    // Waits for a request to begin within `milliseconds` (negative: without limit),
    // counted as one of the connections waiting until the request is read: as one
    // reading it when its first bytes are in already.
    bool waitForRequest(int milliseconds) {
        if (!waiting_) startWaiting(hasBuffered() || server_.waitUntilReadable(sock_, 0));
        return hasBuffered() || server_.waitUntilReadable(sock_, milliseconds);
    }

    // The peer has closed its end (or reset it) with no request begun: nothing to serve.
    bool peerHasGone() const {
        if (hasBuffered()) return false;
        char byte;
        ssize_t n;
        do n = ::recv(sock_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    // A new request starts at `start`: its head is due a few seconds later, its body as
    // it comes at the least rate.
    // `last`: the connection closes after this request's answer, whatever it asks.
    void startRequest(std::chrono::steady_clock::time_point start, bool last) {
        if (!waiting_) startWaiting(true);
        else server_.startReading(*waiting_);
        letGoOfBody();
        requestStart_ = start;
        bodyDue_.reset();
        reading_ = inHead_ = true;
        atLineStart_ = closeAsked_ = headNext_ = holdHead_ = chunked_ = false;
        bodyLeft_.reset();
        last_ = last;
        headBytes_ = bodyBytes_ = 0;
    }

    // Set by the library once the request's head is read, when it asks for the connection
    // to close after its answer.
    bool& closeAsked() { return closeAsked_; }
    // Whether the connection ends once the answer to its current request is sent.
    bool endsWithThisAnswer() const { return last_ || closeAsked_ || refused_ || abandoned_; }

    // The answer is about to be written, its head first: from it the stream knows which
    // write carries the answer's last bytes, and lets the place go just before that one,
    // so that a client that has read its answer finds its place free whatever it does next
    // (reconnect at once, or close a connection whose thread is still busy). A body in
    // memory goes out in one write with its head.
    void answerStarts(bool headOnly, const httplib::Response& response) {
        headNext_ = true;
        if (headOnly || (response.body.empty() && !response.content_provider_)) {
            bodyLeft_ = 0;
        } else if (!response.content_provider_) {
            bodyLeft_ = response.body.size();
            holdHead_ = true;
        } else if (response.content_length_ > 0) {
            bodyLeft_ = response.content_length_;
        } else {
            // Chunked ends with its empty chunk; a body of no stated length by closing
            // (its place goes as the answer is logged).
            chunked_ = response.is_chunked_content_provider_;
        }
    }

    // The answer has been sent in full (anything still held goes now, and the place, if
    // the answer's end was not seen coming); nothing else (the log line, a linger) keeps
    // the place.
    void answerSent() {
        headNext_ = false;
        sendHeld();
        letGoOfPlace();
    }

    // Sends what is held back, if anything; false when the peer takes it no more.
    bool sendHeld() {
        while (!held_.empty()) {
            const ssize_t n = send(held_.data(), held_.size());
            if (n <= 0) {
                held_.clear();
                return false;
            }
            held_.erase(0, static_cast<std::size_t>(n));
        }
        return true;
    }

    // The head is in and read: the body is due by the time its declared length takes at
    // the least rate, at most the ceiling, after the head's deadline. Its bytes as they
    // come add nothing, so that a body sent almost whole and then trickled cannot hold
    // its bytes for longer than its length gave it.
    void declareBody(const httplib::Request& request) {
        const long long ceiling = std::max(server_.bodyCeilingMilliseconds_, 0LL);
        long long bodyMs = 0;
        if (request.has_header("Transfer-Encoding")) {
            bodyMs = ceiling;  // no length stated
        } else if (request.has_header("Content-Length")) {
            const std::string text = request.get_header_value("Content-Length");
            unsigned long long length = 0;
            std::from_chars(text.data(), text.data() + text.size(), length);
            const unsigned long long most = static_cast<unsigned long long>(ceiling) * kLeastBodyBytesPerSecond / 1000;
            bodyMs = length >= most ? ceiling : static_cast<long long>(length * 1000 / kLeastBodyBytesPerSecond);
        }
        bodyDue_ = requestStart_ + std::chrono::milliseconds(server_.headMilliseconds_) + std::chrono::milliseconds(bodyMs);
    }

    // The request is in: the handler answers it.
    void requestRead() {
        reading_ = false;
        stopWaiting();
    }

    // The request has been answered (its handler has returned): its body is gone, and
    // no longer counts against the budget while the connection waits for another.
    void letGoOfBody() {
        server_.releaseBodyBytes(network_, heldBytes_);
        heldBytes_ = 0;
    }

    bool is_readable() const override {
        if (refused_ || abandoned_) return false;
        return hasBuffered() || socketReadable();
    }

    // Waits for the socket itself, within the request's deadline while it is read.
    bool socketReadable() const {
        int timeoutMs = readTimeoutMs_;
        if (reading_) {
            const auto left = millisecondsLeft();
            if (left <= 0) return false;
            timeoutMs = timeoutMs < 0 ? static_cast<int>(std::min<long long>(left, INT_MAX))
                                      : static_cast<int>(std::min<long long>(timeoutMs, left));
        }
        return server_.waitUntilReadable(sock_, timeoutMs);
    }

    bool is_writable() const override {
        pollfd fd{sock_, POLLOUT, 0};
        int ready;
        do ready = ::poll(&fd, 1, writeTimeoutMs_);
        while (ready < 0 && errno == EINTR);
        return ready > 0 && (fd.revents & POLLOUT);
    }

    ssize_t read(char* ptr, size_t size) override {
        if (refused_ || abandoned_) return -1;
        // The head goes out a byte at a time, so that each of its lines can be looked at
        // before the parser takes its first byte.
        if (inHead_) size = std::min<std::size_t>(size, 1);
        std::size_t n = 0;
        if (!hasBuffered() && (inHead_ || size < sizeof buffer_)) {
            if (!is_readable()) return overdue();
            ssize_t got = receive(buffer_, sizeof buffer_);
            if (got <= 0) return got;
            start_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        if (hasBuffered()) {
            if (inHead_ && atLineStart_) hideRangeHeader();
            n = std::min(size, end_ - start_);
            std::memcpy(ptr, buffer_ + start_, n);
            start_ += n;
        } else {
            // Large reads go straight to the caller.
            if (!is_readable()) return overdue();
            ssize_t got = receive(ptr, size);
            if (got <= 0) return got;
            n = static_cast<std::size_t>(got);
        }
        return count(ptr, n) ? static_cast<ssize_t>(n) : -1;
    }

    ssize_t write(const char* ptr, size_t size) override {
        // After a refusal the library's own answer goes nowhere: ours went first. Nor is an
        // abandoned head answered (the library would answer 400 and keep the connection).
        if (refused_ || abandoned_) return static_cast<ssize_t>(size);
        if (headNext_) {
            headNext_ = false;
            if (holdHead_) {
                held_.assign(ptr, size);
                return static_cast<ssize_t>(size);
            }
            if (bodyLeft_ == std::size_t{0}) letGoOfPlace();  // the head is the whole answer
            return send(ptr, size);
        }
        // A partial write is followed by one with the rest, which ends the answer again.
        const bool ends = bodyLeft_ ? size >= *bodyLeft_ : chunked_ && std::string_view(ptr, size) == "0\r\n\r\n";
        if (ends) letGoOfPlace();
        const ssize_t n = held_.empty() ? send(ptr, size) : sendAfterHeld(ptr, size);
        if (bodyLeft_ && n > 0) *bodyLeft_ -= std::min(*bodyLeft_, static_cast<std::size_t>(n));
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            std::tie(ip, port) = addressOf(address);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            std::tie(ip, port) = addressOf(address);
    }

    socket_t socket() const override { return sock_; }

private:
    // What is left of the time the request may take to come in.
    long long millisecondsLeft() const {
        const auto due = bodyDue_ ? *bodyDue_ : requestStart_ + std::chrono::milliseconds(server_.headMilliseconds_);
        return std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now()).count();
    }

    // A read found nothing in time (the request's deadline, or a silence longer than the
    // read timeout). A body that falls behind is answered 408 and its connection closed
    // (the library would answer 400 and keep it, its trickle then read as the next
    // request); a head that does not come in ends the connection unanswered.
    ssize_t overdue() {
        if (reading_ && !inHead_) refuse("408 Request Timeout");
        else if (reading_) abandoned_ = true;
        return -1;
    }

    // At the start of a header line (in the buffer): a "Range" header is renamed before
    // the parser reads it. Waits for as much of the line as tells.
    void hideRangeHeader() {
        constexpr std::size_t kLength = sizeof kRangeLine - 1;
        auto mayBeRange = [this] {
            for (std::size_t i = 0; i < end_ - start_ && i < kLength; ++i)
                if (std::tolower(static_cast<unsigned char>(buffer_[start_ + i])) != kRangeLine[i]) return false;
            return true;
        };
        while (end_ - start_ < kLength && mayBeRange()) {
            std::memmove(buffer_, buffer_ + start_, end_ - start_);
            end_ -= start_;
            start_ = 0;
            if (!socketReadable()) return;
            const ssize_t got = receive(buffer_ + end_, sizeof buffer_ - end_);
            if (got <= 0) return;
            end_ += static_cast<std::size_t>(got);
        }
        if (end_ - start_ >= kLength && mayBeRange()) std::memcpy(buffer_ + start_, kHiddenRange, kLength - 1);
    }

    // Counts the bytes handed to the parser as head or body, watching for the empty
    // line that ends the head; false once a limit is passed (the refusal is sent).
    bool count(const char* bytes, std::size_t n) {
        std::size_t i = 0;
        for (; i < n && inHead_; ++i) {
            if (bytes[i] == '\n') {
                if (atLineStart_) inHead_ = false;
                atLineStart_ = true;
            } else if (bytes[i] != '\r') {
                atLineStart_ = false;
            }
        }
        headBytes_ += i;
        if (headBytes_ > kMaxHeadBytes) return refuse("431 Request Header Fields Too Large");
        const std::size_t body = n - i;
        if (body == 0) return true;
        if (bodyBytes_ + body > server_.payload_max_length_) return refuse("413 Payload Too Large");
        if (!server_.holdBodyBytes(network_, body))
            return refuse("503 Service Unavailable", "Retry-After: 1\r\nContent-Type: application/json\r\n",
                          busyMessage());
        heldBytes_ += body;
        bodyBytes_ += body;
        return true;
    }

    // The refusal of a body past the budget, in the campus server's error form.
    std::string busyMessage() const {
        const std::size_t share = std::max(kBodyBytesPerNetwork, server_.payload_max_length_);
        return R"({"errormessage":"伺服器正在接收的內容已滿（每個網段至多)" + std::to_string(share >> 20) + "MB，共" +
               std::to_string(kBodyBytesInFlight >> 20) + R"(MB），請稍後再試！"})";
    }

    bool refuse(const char* status, const char* headers = "", const std::string& body = {}) {
        const std::string answer = std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n" + headers + "Connection: close\r\n\r\n" +
                                   body;
        if (is_writable()) send(answer.data(), answer.size());
        refused_ = true;
        start_ = end_ = 0;
        return false;
    }

    // The first wait takes the accept's place, the later ones places of their own.
    // Counted among the connections waiting, at its accept's place for its first request.
    void startWaiting(bool reading) {
        waiting_ = server_.startWaiting(sock_, reading, acceptedPlace_);
        acceptedPlace_.reset();
    }

    void stopWaiting() {
        if (waiting_) server_.stopWaiting(*waiting_);
        waiting_.reset();
    }

    ssize_t receive(char* ptr, size_t size) {
        ssize_t n;
        do n = ::recv(sock_, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }

    ssize_t send(const char* ptr, size_t size) {
        if (!is_writable()) return -1;
        ssize_t n;
        do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    // Sends the held bytes and `ptr` in one write: how much of `ptr` went (maybe none, when
    // the socket took only held bytes), or -1.
    ssize_t sendAfterHeld(const char* ptr, size_t size) {
        iovec parts[2] = {{held_.data(), held_.size()}, {const_cast<char*>(ptr), size}};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = 2;
        if (!is_writable()) return -1;
        ssize_t n;
        do n = ::sendmsg(sock_, &message, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        if (n < 0) return -1;
        const std::size_t sent = static_cast<std::size_t>(n);
        if (sent < held_.size()) {
            held_.erase(0, sent);
            return 0;
        }
        const ssize_t ofPtr = static_cast<ssize_t>(sent - held_.size());
        held_.clear();
        return ofPtr;
    }

    QuietHttpServer& server_;
    socket_t sock_;
    std::optional<std::uint64_t> acceptedPlace_;
    int readTimeoutMs_, writeTimeoutMs_;
    char buffer_[4096];
    std::size_t start_ = 0, end_ = 0;
    std::chrono::steady_clock::time_point requestStart_;
    std::optional<std::chrono::steady_clock::time_point> bodyDue_;  // set once the head is in
    bool reading_ = false, inHead_ = false, atLineStart_ = false, refused_ = false, abandoned_ = false;
    bool placeTaken_ = false, placeRefused_ = false, last_ = false, closeAsked_ = false;
    // The answer being written: its head is the next write (held for a body in memory), and
    // its body's bytes still to go when known, or its end is the empty chunk.
    bool headNext_ = false, holdHead_ = false, chunked_ = false;
    std::optional<std::size_t> bodyLeft_;
    std::string held_;  // an answer's head, waiting for its body
    std::size_t headBytes_ = 0, bodyBytes_ = 0;
    std::size_t heldBytes_ = 0;  // of the body, counted against the budget
    std::string peer_, network_;
    std::optional<std::uint64_t> waiting_;
};

thread_local QuietHttpServer::ConnectionStream* QuietHttpServer::serving_ = nullptr;

QuietHttpServer::QuietHttpServer() : stopFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    boundTheAllocator();
    // More threads than one peer may hold, so that others are served at once.
    new_task_queue = [this] { return new AcceptOrderQueue(kThreads, nextPlace_); };
    set_keep_alive_max_count(kRequestsPerConnection);
    // The library calls its logger on every answer it writes, once it is written.
    httplib::Server::set_logger(
        [this](const httplib::Request& request, const httplib::Response& response) { answerSent(request, response); });
    // ...and this on every answer (the handlers' and its own refusals) just before its head.
    httplib::Server::set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (serving_) serving_->answerStarts(request.method == "HEAD", response);
    });
}

QuietHttpServer::~QuietHttpServer() {
    if (stopFd_ >= 0) ::close(stopFd_);
}

void QuietHttpServer::answerAll(Handler handler) {
    auto answer = [handler = std::move(handler)](const httplib::Request& constRequest, httplib::Response& response) {
        if (serving_) serving_->requestRead();
        // The request is the handler's to take from: the library reads nothing of it after.
        auto& request = const_cast<httplib::Request&>(constRequest);
        if (auto hidden = request.headers.find(kHiddenRange); hidden != request.headers.end()) {
            std::string range = std::move(hidden->second);
            request.headers.erase(hidden);
            request.headers.emplace("Range", std::move(range));
        }
        handler(request, response);
        if (serving_) serving_->letGoOfBody();
    };
    Get(R"(/.*)", answer);
    Post(R"(/.*)", answer);
}

void QuietHttpServer::answerSent(const httplib::Request& request, const httplib::Response& response) {
    if (serving_) serving_->answerSent();
    if (requestLogger_) requestLogger_(request, response);
}

void QuietHttpServer::serve() {
    const socket_t listener = svr_sock_;
    if (listener == INVALID_SOCKET) return;
    {
        std::unique_ptr<httplib::TaskQueue> connections(new_task_queue());
        for (;;) {
            pollfd fds[2] = {{listener, POLLIN, 0}, {stopFd_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                HV_LOG(std::string("sandbox: cannot wait for connections: ") + std::strerror(errno));
                break;
            }
            if (fds[1].revents & POLLIN) break;  // stopping
            if (fds[0].revents & (POLLERR | POLLNVAL)) {
                HV_LOG("sandbox: the listening socket failed");
                break;
            }
            if (!(fds[0].revents & POLLIN)) continue;
            const socket_t sock = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (sock == INVALID_SOCKET) {
                const int error = errno;
                if (error == EBADF || error == EINVAL || error == ENOTSOCK) {
                    HV_LOG(std::string("sandbox: cannot accept connections: ") + std::strerror(error));
                    break;
                }
                // Short of descriptors or memory: the waiting connection stays queued, and
                // is taken once some are free.
                if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            // As the library sets them: a blocked read or write of a connection ends in time.
            timeval readTimeout{static_cast<time_t>(read_timeout_sec_), static_cast<suseconds_t>(read_timeout_usec_)};
            timeval writeTimeout{static_cast<time_t>(write_timeout_sec_), static_cast<suseconds_t>(write_timeout_usec_)};
            ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &readTimeout, sizeof readTimeout);
            ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &writeTimeout, sizeof writeTimeout);
            connections->enqueue([this, sock] { process_and_close_socket(sock); });
        }
        // New connections are refused from now on; those being served see the server stop.
        svr_sock_ = INVALID_SOCKET;
        ::close(listener);
        connections->shutdown();
    }
}

void QuietHttpServer::stopServing() {
    std::uint64_t one = 1;
    if (stopFd_ >= 0) {
        [[maybe_unused]] auto n = ::write(stopFd_, &one, sizeof one);  // never read: stays readable
    } else if (const socket_t listener = svr_sock_.exchange(INVALID_SOCKET); listener != INVALID_SOCKET) {
        ::shutdown(listener, SHUT_RDWR);  // no eventfd: the accept loop wakes to a listener shut down
    }
}

void QuietHttpServer::widenBacklog() {
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool QuietHttpServer::waitUntilReadable(socket_t sock, int timeoutMs) const {
    pollfd fds[2] = {{sock, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    int ready;
    do ready = ::poll(fds, 2, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0 || (fds[1].revents & POLLIN)) return false;
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool QuietHttpServer::admit(const std::string& peer) {
    std::lock_guard lock(peersMutex_);
    int& held = peers_[peer];
    if (held >= kConnectionsPerPeer) return false;
    ++held;
    return true;
}

void QuietHttpServer::release(const std::string& peer) {
    std::lock_guard lock(peersMutex_);
    if (auto it = peers_.find(peer); it != peers_.end() && --it->second <= 0) peers_.erase(it);
}

std::uint64_t QuietHttpServer::startWaiting(socket_t sock, bool reading, std::optional<std::uint64_t> place) {
    const std::uint64_t at = place ? *place : nextPlace_++;
    std::lock_guard lock(peersMutex_);
    waiting_.emplace(at, Waiting{sock, reading});
    if (waiting_.size() > kWaitingForHeads) {
        // A connection whose peer has left goes first, wherever it stands: its thread may
        // not have woken to the end yet, and closing a live one for it would cut off a
        // client that is about to send (a fresh connection a moment late is idle too).
        // Among live ones the idle one that has waited longest goes, else the one reading
        // longest. One counted idle whose request has come in since (its thread has not
        // woken to it yet) is reading.
        enum Standing { PeerGone, Idle, Reading };
        const auto standingOf = [](Waiting& w) {
            char byte;
            ssize_t n;
            do n = ::recv(w.sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            while (n < 0 && errno == EINTR);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return PeerGone;
            w.reading = w.reading || n > 0;
            return w.reading ? Reading : Idle;
        };
        auto evicted = waiting_.begin();
        auto standing = Reading;
        for (auto it = waiting_.begin(); it != waiting_.end() && standing != PeerGone; ++it)
            if (const auto s = standingOf(it->second); s < standing) {
                standing = s;
                evicted = it;
            }
        // Its own thread sees the connection end and lets it go.
        ::shutdown(evicted->second.sock, SHUT_RDWR);
        waiting_.erase(evicted);
    }
    return at;
}

std::size_t QuietHttpServer::connectionsWaiting() const {
    std::lock_guard lock(peersMutex_);
    return waiting_.size();
}

void QuietHttpServer::stopWaiting(std::uint64_t place) {
    std::lock_guard lock(peersMutex_);
    waiting_.erase(place);  // gone already when it was shut down to make room
}

void QuietHttpServer::startReading(std::uint64_t place) {
    std::lock_guard lock(peersMutex_);
    if (auto it = waiting_.find(place); it != waiting_.end()) it->second.reading = true;
}

bool QuietHttpServer::holdBodyBytes(const std::string& network, std::size_t bytes) {
    return bodies_.hold(network, bytes, std::max(kBodyBytesPerNetwork, payload_max_length_));
}

void QuietHttpServer::releaseBodyBytes(const std::string& network, std::size_t bytes) {
    bodies_.release(network, bytes);
}

// The library's keep-alive loop, sleeping between requests instead of polling. The
// first request is due counted from the accept, so a connection that sends nothing is
// let go as soon as one that sends too little.
bool QuietHttpServer::process_and_close_socket(socket_t sock) {
    const auto accepted = std::chrono::steady_clock::now();
    // An answer written in parts (a file's) goes out as it is written: Nagle would hold a
    // small last part until the peer acknowledged the one before, which it delays.
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    bool served = false, refused = false;
    {
        ConnectionStream stream(*this, sock, acceptedPlace);
        const std::string& peer = stream.peer();
        const int keepAliveMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
        bool first = true;
        for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
            const auto waitMs = first ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                            accepted + std::chrono::milliseconds(headMilliseconds_) -
                                            std::chrono::steady_clock::now())
                                            .count()
                                      : keepAliveMs;
            // A place is held while a request is due or being read, until its answer's last
            // bytes: the first request is due from the accept (so that one peer's connections
            // that send nothing are closed beyond its share too), a later one once it begins
            // (an idle connection, or one whose peer has left, holds none).
            if (first && !stream.takePlace()) break;
            if (waitMs <= 0 || !stream.waitForRequest(static_cast<int>(waitMs)) || stream.peerHasGone()) break;
            if (!stream.takePlace()) break;
            stream.startRequest(first ? accepted : std::chrono::steady_clock::now(), left == 1);
            first = false;
            serving_ = &stream;
            served = process_request(stream, left == 1, stream.closeAsked(),
                                     [&stream](httplib::Request& request) { stream.declareBody(request); });
            serving_ = nullptr;
            // Whatever answered it (a handler, or the library: an unknown method, a
            // bad request), the request and its body are gone by now.
            stream.letGoOfBody();
            if (!served || stream.endsWithThisAnswer()) break;
        }
        if (stream.placeRefused())
            HV_LOG("sandbox: a connection from " + peer + " closed: it holds " + std::to_string(kConnectionsPerPeer) +
                   " already");
        // Let go as each answer's last bytes went; here when a request ends without one.
        stream.sendHeld();
        stream.letGoOfPlace();
        refused = stream.refused();
    }
    if (refused) lingerAfterRefusal(sock);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    ++closed_;
    return served;
}

// The peer may still be sending what was refused: closing now would reset the
// connection and could take the refusal with it. Its bytes are read and dropped for a
// short while first, after the refusal has been sent in full.
void QuietHttpServer::lingerAfterRefusal(socket_t sock) const {
    ::shutdown(sock, SHUT_WR);
    constexpr auto kLinger = std::chrono::milliseconds(250);
    constexpr std::size_t kMostBytes = 4u << 20;
    const auto until = std::chrono::steady_clock::now() + kLinger;
    std::size_t dropped = 0;
    char buffer[16384];
    while (dropped < kMostBytes) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !waitUntilReadable(sock, static_cast<int>(left))) return;
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        dropped += static_cast<std::size_t>(n);
    }
}

}  // namespace hv::sandbox
