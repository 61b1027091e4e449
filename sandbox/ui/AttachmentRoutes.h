#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "sandbox/Answer.h"
#include "sandbox/PhotoGroupBackers.h"

namespace hv::sandbox {

class Sandbox;

// Freezes the no-login photo group `group` for the filing that names it, when it holds
// at least `leastPictures` pictures (files that decode as pictures); false, freezing
// nothing, when it holds fewer, is no such group or serves a filing already. A frozen
// group takes no upload and no delete: the service centre checks what was filed.
using FileNoLoginGroup = std::function<bool(const std::string& group, std::size_t leastPictures)>;
// Lets go of a filed no-login group (its filing was withdrawn): its photos are gone.
using ReleaseNoLoginGroup = std::function<void(const std::string& group)>;
struct NoLoginGroups {
    FileNoLoginGroup file;
    ReleaseNoLoginGroup release;
};

// The attachment groups of the forms' attachment panel: uploads (multipart, stored in
// memory for the run), lists, single and whole-group deletes, and the stored files
// served back under "vlhb/resources/download/affix/<group>/". Seeded from
// "attachments.json": {"groups": {"<group>": [{"fileOldName", "text" | "base64"}]}}.
// Uploads take the kinds of file the app opens only; pictures must decode, and are
// served back as pictures, every other file as a download. The caps (an employee's bytes
// over her groups, the no-login uploads' per address and over all) are checked before
// any picture is looked at, and a picture larger than the app sends is refused unread.
// A group made without a login is reachable by its number alone, each its own; what
// anyone sends without one is counted by address and network (Sandbox::peerSpending) and
// held on disk in the server's one spool folder, which a start empties of what a server
// before it left. A filed group is let go with its filing, or once the filing's time for
// the papers at the service centre is over.
// An upload with a login carries twelve files at most (what the fullest panel sends), and
// its pictures' decoding time is charged to the employee in the ledger before they are
// decoded.
// A dating profile's group (made or added to by "hr/uploadImgs.action") holds one cover
// and twelve life photos at most, pictures only, whichever upload route adds to it.
NoLoginGroups addAttachmentRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

// The longest photo group number the upload routes make (letters and digits).
inline constexpr std::size_t kLongestPhotoGroupNumber = 32;

// The photo group a record may keep for `userNo`: `group` itself when it is the
// employee's own and holds photos, else empty, so that another employee's photos never
// join a record. Every route that stores a group asks this.
std::string ownPhotoGroup(const Sandbox& sandbox, const std::string& userNo, const std::string& group);
// Whether `group` is a group `userNo` made, with photos in it or none left.
bool isOwnPhotoGroupNumber(const Sandbox& sandbox, const std::string& userNo, const std::string& group);
// The group a record keeps for `userNo`: `group` when it is hers, emptied or not (the
// form holds its number and adds to it again), else empty.
std::string keptPhotoGroup(const Sandbox& sandbox, const std::string& userNo, const std::string& group);
// Holds `group` to a dating profile's limits from now on, whatever route uploads to it:
// the seeded profiles mark the group they show.
void keepAsDatingGroup(Sandbox& sandbox, const std::string& group);
// Takes `userNo`'s own `group` for her saved profile: one cover at most, twelve life
// photos at most, one photo at least, pictures only, counted and then held to those
// limits in one step, so that no upload lands between the count and the mark. A
// profile whose portrait stands as its cover (`portraitIsCover`) may hold no photo: an
// empty group is taken, and no group at all. The refusal when it cannot be taken.
std::optional<std::string> takeAsDatingGroup(Sandbox& sandbox, const std::string& userNo, const std::string& group,
                                             bool portraitIsCover = false);
// The pictures the server has decoded since it started (not over HTTP).
inline constexpr const char* kDecodedPicturesOperation = "decoded-pictures";
// A save's claim of the photo group it names, for a record saved as `self`: refused (551)
// when the group is not one the employee made, or already backs another record of hers,
// of any kind, live or closed, for a group backs one record. The save keeps the claim
// until it has stored its record, so that no other save takes the group between the check
// and the store; a kind filed as it is stored has the group frozen from the claim on, and
// open again as the claim is let go only when no record of the kind names it.
struct PhotoGroupClaim {
    std::optional<Answer> refused;
    std::unique_lock<std::recursive_mutex> held;
    PhotoGroupBackers::StoreStep stored;  // settled before `held` lets go
};
PhotoGroupClaim claimPhotoGroup(const Sandbox& sandbox, const std::string& userNo, const std::string& group,
                                const PhotoGroupBackers::Backer& self);
// The same for the group a record names under `key`.
PhotoGroupClaim claimPhotoGroup(const Sandbox& sandbox, const std::string& userNo, const Json& record, const char* key,
                                const PhotoGroupBackers::Backer& self);

}  // namespace hv::sandbox
