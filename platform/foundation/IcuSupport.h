#pragma once
// Helpers shared by the foundation classes built on ICU; not for use outside them.
#include <string>
#include <string_view>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace hv::icu_support {

icu::UnicodeString unicode(std::string_view utf8);
std::string utf8(const icu::UnicodeString& text);
// The zone of `id` (GMT for an unknown id), kept per thread so that repeated use
// does not go back to the zone database.
const icu::TimeZone& zone(const std::string& id);

}  // namespace hv::icu_support
