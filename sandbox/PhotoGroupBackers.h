#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hv::sandbox {

// What a route does to the photo groups records name, as its registration in the
// server's route table declares it: a save names a group under `key` of its body (at
// whatever depth the body holds it) for a record of `kind`, and claims it as the
// employee's own; a delete takes records of `kind` away, each with the group it names.
struct PhotoGroupRole {
    enum class Act { Names, Deletes };
    Act act = Act::Names;
    std::string kind;
    std::string key;  // a save's

    static PhotoGroupRole names(std::string kind, std::string key) {
        return {Act::Names, std::move(kind), std::move(key)};
    }
    static PhotoGroupRole deletes(std::string kind) { return {Act::Deletes, std::move(kind), {}}; }
};

// Which records name an employee's photo groups, asked of the books that keep them: a
// group backs one record at most, live or closed, so that what one record filed is never
// another's to edit or delete. Each kind of record that keeps a group number declares
// how to list its employee's records that name one, whatever their state, with no second
// count to drift from the books. A group a record names stays its owner's while the
// record does, emptied or not, and goes with it: the book that deletes the record lets
// the group go in the same step (`Deletion`), its photos and all, so that it counts
// against her no more. The books freeze a record's group here in the step that moves the
// record out of the states its form edits, and open it again in the step that moves it
// back.
// Every claim asks whose the group is first: a group another employee made is never hers
// to name, whatever the route; and a kind filed as it is stored has its group frozen by
// the claim itself, so no route of it can store a record whose photos still change.
class PhotoGroupBackers {
public:
    // When a kind's record is filed, its group frozen from then on: when the book moves it
    // out of the states its form edits (a draft), as it is stored (a review, a complaint:
    // never edited), or never (a profile, whose photos its owner keeps changing).
    enum class Filing { WhenMoved, AtStore, Never };
    // A record: its kind, and its id within the kind; an empty id is a record not yet saved.
    struct Backer {
        std::string kind;
        std::string id;
    };
    // Visits one record of the employee that names a group: its id and the group.
    using Visit = std::function<void(const std::string& id, const std::string& group)>;
    using Lister = std::function<void(const std::string& userNo, const Visit& visit)>;

    // What a claim of a kind filed at its store does as it is let go, under the claims'
    // lock: keeps the group frozen when the record names it, else opens it again.
    class StoreStep {
    public:
        StoreStep() = default;
        explicit StoreStep(std::function<void()> atEnd) : atEnd_(std::move(atEnd)) {}
        StoreStep(StoreStep&& other) noexcept : atEnd_(std::exchange(other.atEnd_, nullptr)) {}
        StoreStep& operator=(StoreStep&& other) noexcept {
            if (this != &other) {
                end();
                atEnd_ = std::exchange(other.atEnd_, nullptr);
            }
            return *this;
        }
        ~StoreStep() { end(); }

    private:
        void end() {
            if (auto atEnd = std::exchange(atEnd_, nullptr)) atEnd();
        }
        std::function<void()> atEnd_;
    };

    // A save's hold on the group it names. While it is held no other save naming a group
    // is checked, so the check and the store it allows are one step: two saves racing with
    // one group cannot both pass. `notOwn` when the group is not one the employee made;
    // `backsAnother` when it already backs another record of the employee, of any kind,
    // live or closed. For a kind filed at its store the group is frozen as it is claimed,
    // and `stored` settles it as the claim is let go; the save keeps the claim until it
    // has stored (`stored` goes before `held`).
    struct Claim {
        bool notOwn = false;
        bool backsAnother = false;
        std::unique_lock<std::recursive_mutex> held;
        StoreStep stored;
    };

    // Declares a kind's lister; a later declaration of the kind replaces it. The lister is
    // called under the claims' lock, never under this registry's own, and takes its
    // book's lock: a book never claims while holding its lock.
    void declare(const std::string& kind, Lister lister, Filing filing = Filing::WhenMoved);
    // How a declared kind is filed; nothing for a kind not declared.
    std::optional<Filing> filingOf(const std::string& kind) const;
    // The claim of a save of `self` naming `group` for `userNo`; no group, nothing held.
    Claim claim(const std::string& userNo, const std::string& group, const Backer& self) const;
    // Every record of `userNo` that names a group, of every kind: its backer and group.
    void visitAll(const std::string& userNo,
                  const std::function<void(const Backer& backer, const std::string& group)>& visit) const;
    // Calls `act` with the groups the records of `userNo` name, holding the claims so that
    // no save names another group before `act` is done (what lets an emptied group go).
    void withNamedGroups(const std::string& userNo, const std::function<void(const std::set<std::string>& named)>& act) const;
    std::vector<std::string> kinds() const;

    // A book's delete of records that may name photo groups. Made before the book takes its
    // lock, it holds the claims for the whole step, so that no save names a group between
    // the record's going and the group's; `release`, called under the book's lock in the
    // step that removes a record, lets the record's group go with it.
    class Deletion {
    public:
        // `userNo`'s own `group` and its photos are gone (nothing when no group, or not hers).
        void release(const std::string& userNo, const std::string& group) const;

    private:
        friend class PhotoGroupBackers;
        explicit Deletion(const PhotoGroupBackers& backers) : backers_(&backers), held_(backers.claims_) {}
        const PhotoGroupBackers* backers_;
        std::unique_lock<std::recursive_mutex> held_;
    };
    Deletion deletion() const { return Deletion(*this); }
    // How a group is let go: the attachments' store answers, under its own lock, so that an
    // upload lands wholly before (and goes with the group) or finds the number unknown after.
    using Releaser = std::function<void(const std::string& userNo, const std::string& group)>;
    void setReleaser(Releaser releaser);

    // Freezes (`frozen`) or opens `userNo`'s own `group` for the record that names it: the
    // attachments' store answers, under its own lock, so that an upload or delete lands
    // wholly before the record's change of state or is refused after it. A book calls it
    // under its own lock, in the step that changes the state; nothing when no group.
    using Freezer = std::function<void(const std::string& userNo, const std::string& group, bool frozen)>;
    void setFreezer(Freezer freezer);
    void freeze(const std::string& userNo, const std::string& group, bool frozen) const;
    // Whether `userNo` made `group`: the attachments' store answers. Without one every
    // group passes (a registry on its own, in a test).
    using OwnerCheck = std::function<bool(const std::string& userNo, const std::string& group)>;
    void setOwnerCheck(OwnerCheck check);
    // Freezes `userNo`'s own `group` for a record that may move only while it holds photos,
    // when it holds one: the check and the freeze are one step under the attachments'
    // store lock, so that no delete lands between them. False, leaving the group open,
    // when it is empty, not hers, or none. A book calls it under its own lock, as the last
    // check of the step that moves the record, so that nothing refuses the move after it.
    // `holdsPhotos` is the same check without the freeze, for a look ahead of the move.
    // The attachments answer both (whether it holds photos, freezing it when `freeze`).
    using PhotoFreezer = std::function<bool(const std::string& userNo, const std::string& group, bool freeze)>;
    void setPhotoFreezer(PhotoFreezer freezer);
    bool freezeWithPhotos(const std::string& userNo, const std::string& group) const;
    bool holdsPhotos(const std::string& userNo, const std::string& group) const;

private:
    bool photosIn(const std::string& userNo, const std::string& group, bool freeze) const;

    mutable std::mutex mutex_;
    // Recursive: a save may answer another route of the server as part of its work.
    mutable std::recursive_mutex claims_;
    std::map<std::string, Lister> listers_;
    std::map<std::string, Filing> filings_;
    Releaser releaser_;
    Freezer freezer_;
    OwnerCheck ownerCheck_;
    PhotoFreezer photoFreezer_;
};

}  // namespace hv::sandbox
