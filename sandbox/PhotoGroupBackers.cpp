#include "sandbox/PhotoGroupBackers.h"

namespace hv::sandbox {

void PhotoGroupBackers::declare(const std::string& kind, Lister lister) {
    std::lock_guard lock(mutex_);
    listers_[kind] = std::move(lister);
}

bool PhotoGroupBackers::backsAnother(const std::string& userNo, const std::string& group, const Backer& self) const {
    if (group.empty() || userNo.empty()) return false;
    std::map<std::string, Lister> listers;
    {
        std::lock_guard lock(mutex_);
        listers = listers_;
    }
    bool another = false;
    for (const auto& entry : listers) {
        if (another) break;
        const bool selfKind = entry.first == self.kind && !self.id.empty();
        entry.second(userNo, [&](const std::string& id, const std::string& named) {
            if (named == group && !(selfKind && id == self.id)) another = true;
        });
    }
    return another;
}

std::vector<std::string> PhotoGroupBackers::kinds() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [kind, lister] : listers_) names.push_back(kind);
    return names;
}

}  // namespace hv::sandbox
