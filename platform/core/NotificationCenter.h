#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv {

struct Notification {
    std::string name;
    std::any object;      // the sender, as posted (often a shared_ptr or a raw pointer)
    Json userInfo;        // null when none was given
};

using ObserverToken = std::uint64_t;

// Name-keyed notifications, delivered synchronously on the posting thread (the main
// thread in this app). An observer registered with an owner is skipped and dropped
// once its owner is released, so a released observer is never called.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    ObserverToken addObserver(const std::string& name, std::function<void(const Notification&)> fn,
                              std::weak_ptr<const void> owner = {});
    void removeObserver(ObserverToken token);
    // Removes every observation registered with this owner (optionally only for `name`).
    void removeObserver(const void* owner, const std::string& name = {});
    void post(const std::string& name, std::any object = {}, Json userInfo = nullptr);
    std::size_t observerCount(const std::string& name) const;
    void removeAll();

private:
    struct Entry {
        ObserverToken token;
        std::string name;
        std::function<void(const Notification&)> fn;
        std::weak_ptr<const void> owner;
        const void* ownerRaw;
        bool owned;
    };
    std::vector<Entry> entries_;
    ObserverToken next_ = 1;
};

}  // namespace hv
