/*
 * Wraps a JSON value in a marked, versioned envelope and unwraps it only when both marker and
 * version match.
 */
#include "platform/foundation/KeyedArchive.h"

namespace hv {

namespace {
constexpr const char* kArchiver = "hv";
constexpr int kVersion = 1;
}  // namespace

std::string KeyedArchive::archive(const Json& root) {
    Json envelope = Json::object();
    envelope["$archiver"] = kArchiver;
    envelope["$version"] = kVersion;
    envelope["root"] = root;
    // The replace handler writes U+FFFD for invalid UTF-8, where the default strict one would
    // throw.
    return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> KeyedArchive::unarchive(std::string_view bytes) {
    auto envelope = parseJson(bytes);
    if (!envelope || !envelope->is_object()) return std::nullopt;
    const Json* archiver = jsonFind(*envelope, "$archiver");
    const Json* version = jsonFind(*envelope, "$version");
    const Json* root = jsonFind(*envelope, "root");
    // Order matters: the null checks guard the dereferences, and the integer check keeps get from
    // throwing on a version stored as text.
    if (!archiver || *archiver != kArchiver || !version || !version->is_number_integer() ||
        version->get<long long>() != kVersion || !root)
        return std::nullopt;
    return *root;
}

}  // namespace hv
