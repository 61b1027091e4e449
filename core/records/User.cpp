#include "core/records/User.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/UserDefaults.h"

std::string User::encodeWithCoder() const { return hv::KeyedArchive::archiveRecord(*this); }

std::optional<User> User::initWithCoder(const std::string& bytes) {
    return hv::KeyedArchive::unarchiveRecord<User>(bytes);
}

namespace {
const hv::Locale kPosix("en_US_POSIX");  // fixed-form server text, whatever the device's locale
}  // namespace

User User::fromLoginUserInfo(const hv::Json& loginUserInfo) {
    hv::Json info = loginUserInfo;
    if (info.is_object() && info.contains("joinUnionDate")) {
        // Read and written in the device's zone, so only the date part changes form.
        const hv::Json& value = info["joinUnionDate"];
        std::optional<hv::Date> date;
        if (value.is_string())
            date = hv::DateFormatter("yyyy-MM-dd'T'HH:mm:ss", kPosix).parse(value.get<std::string>());
        if (date) info["joinUnionDate"] = hv::DateFormatter("yyyy-MM-dd", kPosix).format(*date);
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
    if (!bytes) return std::nullopt;
    return initWithCoder(*bytes);
}

void User::removeStored() {
    auto& defaults = hv::UserDefaults::standard();
    defaults.removeObjectForKey(kDefaultsKey);
    defaults.synchronize();
}
