#pragma once
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

// The 100-unit limit of an anomaly description, counted in UTF-16 units.
class ExceptDescriptionLimit {
public:
    static constexpr std::size_t kMaxLength = 100;

    struct Decision {
        bool accept = true;
        // When the edit is refused because it was too long: the text with as much of
        // the insertion as fits (whole composed characters only); none when nothing fits.
        std::optional<std::string> fittedText;
    };
    // Whether replacing `range` of `text` by `replacement` may go ahead.
    static Decision check(const std::string& text, hv::Range range, const std::string& replacement);
    // A text over the limit cut to its first 100 units (after any change).
    static std::string clamp(const std::string& text);
};
