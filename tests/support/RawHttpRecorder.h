#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hv::test {

// A server on 127.0.0.1 that keeps each request's head as the bytes that arrived: the
// request line and every header line as written, an empty one included (the fake
// server's parser drops a header without a value, so it cannot tell "token:" from no
// token at all). Every request is answered 200 with an empty JSON object, and the
// connection closed. Started by the constructor, stopped by the destructor.
class RawHttpRecorder {
public:
    RawHttpRecorder();
    ~RawHttpRecorder();
    RawHttpRecorder(const RawHttpRecorder&) = delete;
    RawHttpRecorder& operator=(const RawHttpRecorder&) = delete;

    // "http://127.0.0.1:PORT"
    std::string origin() const;
    // The heads of the requests whose target starts with `path` ("/vlhb/au/x.action"),
    // in the order they came.
    std::vector<std::string> headsFor(std::string_view path) const;

private:
    void serve();
    void answerOne(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::thread thread_;
};

// Whether a request head carries the header `name` (in any case), with or without a value.
bool headCarries(const std::string& head, std::string_view name);

}  // namespace hv::test
