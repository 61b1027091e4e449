/*
 * Turns the engine's byte record of one card side into optional texts and judges them. fromResult
 * checks the side byte, then walks the tagged fields and lets fieldOfTag pick the member each text
 * goes into. isEqual and isOK work on those members afterwards, and a field that was not read
 * stays none and counts against both.
 */
#include "profile/idcard/IDInfo.h"

#include <algorithm>
#include <string_view>

#include "platform/foundation/Text.h"

namespace {

// Two missing texts are not equal, so a field unread on both records makes isEqual fail.
bool same(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a && b && *a == *b; }
bool filled(const std::optional<std::string>& t) { return t && !t->empty(); }

std::optional<std::string>* fieldOfTag(IDInfo& info, unsigned char tag) {
    switch (tag) {
        case 0x21: return &info.code;
        case 0x22: return &info.name;
        case 0x23: return &info.gender;
        case 0x24: return &info.nation;
        case 0x25: return &info.address;
        case 0x26: return &info.issue;
        case 0x27: return &info.valid;
        default: return nullptr;
    }
}

}  // namespace

std::optional<IDInfo> IDInfo::fromResult(const unsigned char* result, std::size_t count, int expectedSide) {
    // The first byte is compared as signed: 0xFF matches an expected side of -1, not 255.
    if (!result || count < 1 || static_cast<signed char>(result[0]) != expectedSide) return std::nullopt;
    IDInfo info;
    info.type = expectedSide;
    std::size_t at = 1;
    while (at < count && at + 1 < count) {
        unsigned char tag = result[at];
        // A field is a tag byte, its text and a closing 0x20. With 1, 0x22, 'A', 'B', 0x20 the tag
        // is at 1, start is 2, end is 4 and the next tag is looked for at 5. No multi-byte GB18030
        // character contains 0x20, so the search cannot split one.
        std::size_t start = at + 1, end = start;
        while (end < count && result[end] != 0x20) ++end;
        at = end + 1;
        auto* field = fieldOfTag(info, tag);
        // Unknown tags and empty texts are skipped, with at already moved past them. A repeated
        // tag overwrites the earlier text.
        if (!field || end == start) continue;
        // Only the copy is cut: a text of 300 bytes is read from its first 255, while the walk
        // goes on behind all 300.
        std::string_view bytes(reinterpret_cast<const char*>(result + start), std::min(end - start, kFieldBytes));
        *field = hv::Text::fromGB18030(bytes);
        // A text cut to the buffer may end inside a character (up to four bytes): that
        // character goes, the rest stays.
        for (std::size_t drop = 1; !*field && end - start > kFieldBytes && drop < 4; ++drop)
            *field = hv::Text::fromGB18030(bytes.substr(0, bytes.size() - drop));
    }
    return info;
}

bool IDInfo::isEqual(const IDInfo* other) const {
    // Both records must be of the same side, whichever of the two asks.
    if (!other || other->type != type) return false;
    if (type == 2) return same(issue, other->issue) && same(valid, other->valid);
    if (type == 1)
        return same(code, other->code) && same(name, other->name) && same(gender, other->gender) &&
               same(nation, other->nation) && same(address, other->address);
    return false;
}

bool IDInfo::isOK() const {
    // The fields present decide, not type. Once all five of side 1 are there, side 2 is no longer
    // looked at.
    if (code && name && gender && nation && address)
        return filled(code) && filled(name) && filled(gender) && filled(nation) && filled(address);
    return filled(issue) && filled(valid);
}
