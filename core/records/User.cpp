/*
 * Builds a User from the login answer and keeps one archived copy in the user defaults. The copy
 * is written whole by store and unarchived anew on each call of stored, so a caller's User does
 * not follow later changes.
 */
#include "core/records/User.h"

#include "core/ServerDate.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/UserDefaults.h"

std::string User::encodeWithCoder() const { return hv::KeyedArchive::archiveRecord(*this); }

std::optional<User> User::initWithCoder(const std::string& bytes) {
    return hv::KeyedArchive::unarchiveRecord<User>(bytes);
}

User User::fromLoginUserInfo(const hv::Json& loginUserInfo) {
    // A copy, because the date is rewritten in place before the mapping.
    hv::Json info = loginUserInfo;
    if (info.is_object() && info.contains("joinUnionDate")) {
        // Read and written in the device's zone, so only the date part changes form.
        const hv::Json& value = info["joinUnionDate"];
        ServerDate date = value.is_string() ? ServerDate(value.get<std::string>()) : ServerDate();
        if (date.valid()) info["joinUnionDate"] = date.day();
        else info.erase("joinUnionDate");
    }
    return hv::recordFromJson<User>(info);
}

void User::store() const {
    auto& defaults = hv::UserDefaults::standard();
    defaults.setData(kDefaultsKey, encodeWithCoder());
    defaults.synchronize();
}

std::optional<User> User::stored() {
    auto bytes = hv::UserDefaults::standard().dataForKey(kDefaultsKey);
    // Nothing stored and bytes that do not unarchive look the same to the caller.
    if (!bytes) return std::nullopt;
    return initWithCoder(*bytes);
}

void User::removeStored() {
    auto& defaults = hv::UserDefaults::standard();
    defaults.removeObjectForKey(kDefaultsKey);
    defaults.synchronize();
}
