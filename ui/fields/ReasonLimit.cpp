/*
 * Works out the text a change would produce and either lets it through or inserts the part that
 * fits, with `cut` trimming text that is already in the view.
 */
#include "ui/fields/ReasonLimit.h"

#include "platform/foundation/Text.h"
#include "platform/ui/TextView.h"

namespace ReasonLimit {

namespace {
std::string fittingPart(const std::string& replacement, std::size_t room) {
    bool ascii = true;
    for (unsigned char c : replacement) ascii = ascii && c < 0x80;
    // In ASCII one byte is one UTF-16 unit, so `room` can be used directly as a byte count.
    if (ascii) return replacement.substr(0, room);
    return hv::Text::truncateUtf16(replacement, room);
}
}  // namespace

bool shouldChange(hv::TextView& view, hv::Range range, const std::string& replacement, std::size_t limit) {
    const std::string current = view.text();
    std::string next = hv::Text::replaceUtf16(current, range.location, range.length, replacement);
    std::size_t newLength = hv::Text::utf16Length(next);
    if (newLength <= limit) return true;
    // What stays outside the replaced range: with a limit of 200, pasting 10 over 3 of 198 units
    // gives 205, keeps 195 and leaves room for 5.
    std::size_t kept = newLength - hv::Text::utf16Length(replacement);
    if (kept >= limit) return false;
    std::string part = fittingPart(replacement, limit - kept);
    if (!part.empty()) view.setText(hv::Text::replaceUtf16(current, range.location, range.length, part));
    // The fitting part is already in the view, so true would let the full replacement go in as
    // well.
    return false;
}

void cut(hv::TextView& view, std::size_t limit) {
    if (hv::Text::utf16Length(view.text()) > limit) view.setText(hv::Text::truncateUtf16(view.text(), limit));
}

}  // namespace ReasonLimit
