#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hv::sandbox {

// Which live records name an employee's photo groups, asked of the books that keep them:
// a group backs one live record at most, so that what one record filed is never
// another's to edit or delete. Each kind of record that keeps a group number declares
// how to list its employee's live ones (drafts, submitted, in sign-off, waiting); a
// deleted or closed record is not listed, so its group is free again with no second
// count to drift from the books.
class PhotoGroupBackers {
public:
    // A record: its kind, and its id within the kind; an empty id is a record not yet saved.
    struct Backer {
        std::string kind;
        std::string id;
    };
    // Visits one live record of the employee that names a group: its id and the group.
    using Visit = std::function<void(const std::string& id, const std::string& group)>;
    using Lister = std::function<void(const std::string& userNo, const Visit& visit)>;

    // Declares a kind's lister; a later declaration of the kind replaces it. The lister is
    // called with no lock of this registry held, and takes its book's own.
    void declare(const std::string& kind, Lister lister);
    // Whether `group` backs a live record of `userNo` other than `self`.
    bool backsAnother(const std::string& userNo, const std::string& group, const Backer& self) const;
    std::vector<std::string> kinds() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Lister> listers_;
};

}  // namespace hv::sandbox
