/*
 * Books register listers here by kind, and the store of the attachments registers how groups are
 * checked, frozen and released. A callback is copied under mutex_ and called after that mutex is
 * let go, so it may take its own locks or call back in. The outer lock, claims_, is taken before
 * mutex_ and held across a whole claim, deletion or look at the named groups, which makes each of
 * them one step against the others.
 */
#include "sandbox/PhotoGroupBackers.h"

namespace hv::sandbox {

// Both maps change under one lock, so a claim never pairs a new lister with an old filing.
void PhotoGroupBackers::declare(const std::string& kind, Lister lister, Filing filing) {
    std::lock_guard lock(mutex_);
    listers_[kind] = std::move(lister);
    filings_[kind] = filing;
}

std::optional<PhotoGroupBackers::Filing> PhotoGroupBackers::filingOf(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    auto it = filings_.find(kind);
    return it == filings_.end() ? std::nullopt : std::optional<Filing>(it->second);
}

void PhotoGroupBackers::setOwnerCheck(OwnerCheck check) {
    std::lock_guard lock(mutex_);
    ownerCheck_ = std::move(check);
}

void PhotoGroupBackers::setReleaser(Releaser releaser) {
    std::lock_guard lock(mutex_);
    releaser_ = std::move(releaser);
}

// The claims are already held by this object; only the short lock for copying the callback is
// taken here.
void PhotoGroupBackers::Deletion::release(const std::string& userNo, const std::string& group) const {
    if (userNo.empty() || group.empty()) return;
    Releaser releaser;
    {
        std::lock_guard lock(backers_->mutex_);
        releaser = backers_->releaser_;
    }
    if (releaser) releaser(userNo, group);
}

// Ownership is asked first, then whether another record names the group, and only a claim that
// passes both can freeze it. A refused claim still returns holding the lock, until the caller lets
// it go; one without a user or group holds nothing.
PhotoGroupBackers::Claim PhotoGroupBackers::claim(const std::string& userNo, const std::string& group,
                                                  const Backer& self) const {
    Claim claim;
    if (group.empty() || userNo.empty()) return claim;
    claim.held = std::unique_lock(claims_);
    OwnerCheck owns;
    Lister lister;
    // A kind that was never declared keeps this value, so its claims are checked but freeze
    // nothing.
    Filing filing = Filing::WhenMoved;
    {
        std::lock_guard lock(mutex_);
        owns = ownerCheck_;
        if (auto it = listers_.find(self.kind); it != listers_.end()) lister = it->second;
        if (auto it = filings_.find(self.kind); it != filings_.end()) filing = it->second;
    }
    if (owns && !owns(userNo, group)) {
        claim.notOwn = true;
        return claim;
    }
    visitAll(userNo, [&](const Backer& backer, const std::string& named) {
        // Saving a record again with its own group must pass: record 7 may name the group it
        // already has, while a new record, whose id is empty, conflicts with any record naming it.
        const bool isSelf = !self.id.empty() && backer.kind == self.kind && backer.id == self.id;
        if (named == group && !isSelf) claim.backsAnother = true;
    });
    if (claim.backsAnother || filing != Filing::AtStore || !lister) return claim;
    // Filed as it is stored: frozen before the route reads the photos it keeps, and open
    // again only if no record of the kind names the group once the route is done. A group
    // that backs no record was open before (a record's group is frozen only with it).
    freeze(userNo, group, true);
    // The step runs when the claim is destroyed, before its lock goes, as members are destroyed in
    // reverse order. The lister is captured by value because this method has returned by then; the
    // registry itself must outlive the claim.
    claim.stored = StoreStep([this, userNo, group, lister] {
        bool named = false;
        lister(userNo, [&](const std::string&, const std::string& backed) { named = named || backed == group; });
        if (!named) freeze(userNo, group, false);
    });
    return claim;
}

void PhotoGroupBackers::visitAll(const std::string& userNo,
                                 const std::function<void(const Backer& backer, const std::string& group)>& visit) const {
    // Works on a copy, so the listers can take their books' locks without mutex_ being held.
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
    // Runs for an empty user number too, with an empty set.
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

// With no callback set the answer is false, so a move that needs photos is refused, whereas a
// missing owner check lets a claim pass.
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
