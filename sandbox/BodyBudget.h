#pragma once
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace hv::sandbox {

// The bytes of request bodies a server holds at once: at most a budget over all peers,
// and at most a share of it for any one peer (the server names a peer by its network),
// so that one network cannot take all of it and refuse everyone else's bodies.
class BodyBudget {
public:
    explicit BodyBudget(std::size_t total) : total_(total) {}

    // Counts `bytes` more for `peer`; false, counting nothing, when they would pass the
    // budget or the peer's `share` of it.
    bool hold(const std::string& peer, std::size_t bytes, std::size_t share);
    void release(const std::string& peer, std::size_t bytes);

    std::size_t held() const;
    std::size_t heldBy(const std::string& peer) const;

private:
    mutable std::mutex mutex_;
    const std::size_t total_;
    std::size_t held_ = 0;
    std::map<std::string, std::size_t> peers_;  // only peers that hold some
};

}  // namespace hv::sandbox
