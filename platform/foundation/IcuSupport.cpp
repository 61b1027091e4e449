/*
 * Converts between UTF-8 and ICU strings and hands out time zones from a per-thread cache.
 */
#include "platform/foundation/IcuSupport.h"

#include <map>
#include <memory>

namespace hv::icu_support {

icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The reference points into the calling thread's cache, which drops no entry, so it holds until
// that thread ends.
const icu::TimeZone& zone(const std::string& id) {
    thread_local std::map<std::string, std::unique_ptr<icu::TimeZone>> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.emplace(id, std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(unicode(id)))).first;
    return *it->second;
}

}  // namespace hv::icu_support
