#pragma once
// Values and records to bytes and back, for keeping them in user defaults or files.
// The bytes are a small JSON envelope, {"$archiver":"hv","$version":1,"root":...},
// so that a later format can tell old archives apart.
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

namespace hv {

class KeyedArchive {
public:
    static std::string archive(const Json& root);
    // The root of an archive; nothing for bytes that are not one.
    static std::optional<Json> unarchive(std::string_view bytes);

    template <RecordType T>
    static std::string archiveRecord(const T& record) {
        return archive(recordToJson(record));
    }
    template <RecordType T>
    static std::optional<T> unarchiveRecord(std::string_view bytes) {
        auto root = unarchive(bytes);
        if (!root || !root->is_object()) return std::nullopt;
        return recordFromJson<T>(*root);
    }
};

}  // namespace hv
