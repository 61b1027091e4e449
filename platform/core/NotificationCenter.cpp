#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace hv {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers removed by other statics' destructors at exit (the
    // app delegate's, say) must still find it, whatever order the statics were made in.
    static auto* center = new NotificationCenter;
    return *center;
}

ObserverToken NotificationCenter::addObserver(const std::string& name,
                                              std::function<void(const Notification&)> fn,
                                              std::weak_ptr<const void> owner) {
    bool owned = !owner.expired();
    const void* raw = owned ? owner.lock().get() : nullptr;
    entries_.push_back(Entry{next_, name, std::move(fn), std::move(owner), raw, owned});
    return next_++;
}

void NotificationCenter::removeObserver(ObserverToken token) {
    std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) {
        return e.owned && e.ownerRaw == owner && (name.empty() || e.name == name);
    });
}

void NotificationCenter::post(const std::string& name, std::any object, Json userInfo) {
    Notification note{name, std::move(object), std::move(userInfo)};
    // Observers may add or remove observers while being called: walk a snapshot of
    // tokens and re-check each one before the call.
    std::vector<ObserverToken> tokens;
    for (auto& e : entries_)
        if (e.name == name) tokens.push_back(e.token);
    for (auto token : tokens) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.token == token; });
        if (it == entries_.end()) continue;
        std::shared_ptr<const void> keep;
        if (it->owned) {
            keep = it->owner.lock();
            if (!keep) {
                entries_.erase(it);
                continue;
            }
        }
        auto fn = it->fn;
        fn(note);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.name == name && (!e.owned || !e.owner.expired());
    });
}

void NotificationCenter::removeAll() { entries_.clear(); }

}  // namespace hv
