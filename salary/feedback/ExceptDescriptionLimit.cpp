/*
 * Decides whether an edit keeps a description within the limit and, if not, offers the text with
 * as much of the insertion as still fits. A second entry cuts a finished text down to the limit.
 */
#include "salary/feedback/ExceptDescriptionLimit.h"

#include "platform/foundation/Text.h"

ExceptDescriptionLimit::Decision ExceptDescriptionLimit::check(const std::string& text, hv::Range range,
                                                               const std::string& replacement) {
    const std::size_t length = hv::Text::utf16Length(text);
    // Counts only units that exist: for length 98, location 95 and range length 10, replaced is 3
    // and kept is 95.
    const std::size_t replaced = std::min(range.length, length - std::min(range.location, length));
    const std::size_t kept = length - replaced;
    if (kept + hv::Text::utf16Length(replacement) <= kMaxLength) return {};
    Decision decision{false, std::nullopt};
    if (kept >= kMaxLength) return decision;
    // Whole composed characters only, so that no character is split.
    std::string fitted = hv::Text::truncateUtf16(replacement, kMaxLength - kept);
    if (!fitted.empty()) decision.fittedText = hv::Text::replaceUtf16(text, range.location, range.length, fitted);
    return decision;
}

std::string ExceptDescriptionLimit::clamp(const std::string& text) {
    if (hv::Text::utf16Length(text) <= kMaxLength) return text;
    return hv::Text::truncateUtf16(text, kMaxLength);
}
