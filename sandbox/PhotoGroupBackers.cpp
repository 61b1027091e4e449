#include "sandbox/PhotoGroupBackers.h"

namespace hv::sandbox {

void PhotoGroupBackers::declare(const std::string& kind, Lister lister) {
    std::lock_guard lock(mutex_);
    listers_[kind] = std::move(lister);
}

PhotoGroupBackers::Claim PhotoGroupBackers::claim(const std::string& userNo, const std::string& group,
                                                  const Backer& self) const {
    Claim claim;
    if (group.empty() || userNo.empty()) return claim;
    claim.held = std::unique_lock(claims_);
    visitAll(userNo, [&](const Backer& backer, const std::string& named) {
        const bool isSelf = !self.id.empty() && backer.kind == self.kind && backer.id == self.id;
        if (named == group && !isSelf) claim.backsAnother = true;
    });
    return claim;
}

void PhotoGroupBackers::visitAll(const std::string& userNo,
                                 const std::function<void(const Backer& backer, const std::string& group)>& visit) const {
    std::map<std::string, Lister> listers;
    {
        std::lock_guard lock(mutex_);
        listers = listers_;
    }
    for (const auto& entry : listers) {
        const std::string& kind = entry.first;
        entry.second(userNo, [&](const std::string& id, const std::string& group) { visit(Backer{kind, id}, group); });
    }
}

void PhotoGroupBackers::withNamedGroups(const std::string& userNo,
                                        const std::function<void(const std::set<std::string>& named)>& act) const {
    std::unique_lock held(claims_);
    std::set<std::string> named;
    if (!userNo.empty()) visitAll(userNo, [&](const Backer&, const std::string& group) { named.insert(group); });
    act(named);
}

void PhotoGroupBackers::setFreezer(Freezer freezer) {
    std::lock_guard lock(mutex_);
    freezer_ = std::move(freezer);
}

void PhotoGroupBackers::freeze(const std::string& userNo, const std::string& group, bool frozen) const {
    if (userNo.empty() || group.empty()) return;
    Freezer freezer;
    {
        std::lock_guard lock(mutex_);
        freezer = freezer_;
    }
    if (freezer) freezer(userNo, group, frozen);
}

void PhotoGroupBackers::setPhotoFreezer(PhotoFreezer freezer) {
    std::lock_guard lock(mutex_);
    photoFreezer_ = std::move(freezer);
}

bool PhotoGroupBackers::freezeWithPhotos(const std::string& userNo, const std::string& group) const {
    return photosIn(userNo, group, true);
}

bool PhotoGroupBackers::holdsPhotos(const std::string& userNo, const std::string& group) const {
    return photosIn(userNo, group, false);
}

bool PhotoGroupBackers::photosIn(const std::string& userNo, const std::string& group, bool freeze) const {
    if (userNo.empty() || group.empty()) return false;
    PhotoFreezer freezer;
    {
        std::lock_guard lock(mutex_);
        freezer = photoFreezer_;
    }
    return freezer && freezer(userNo, group, freeze);
}

std::vector<std::string> PhotoGroupBackers::kinds() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [kind, lister] : listers_) names.push_back(kind);
    return names;
}

}  // namespace hv::sandbox
