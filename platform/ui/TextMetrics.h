#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace hv {

// The one text measurement of the kit; every height formula goes through it so
// that a test can state a height. Deterministic rules, per character of `size`:
//   full-width (East Asian wide or full-width, which covers CJK and most emoji): 1.0 x size
//   ASCII letter or digit: 0.55 x size
//   space: 0.3 x size
//   anything else: 0.6 x size
// A line is round-up(size x 1.2) high. Text wraps at `maxWidth` (0 or less: no
// limit): Latin words move to the next line whole when they fit there, wider
// words and full-width characters break anywhere, and "\n" always breaks.
// Spaces at a wrap point are dropped. Results are rounded up to whole points.
class TextMetrics {
public:
    // Width of `text` on one line (newlines count as nothing), rounded up.
    static double widthOfLine(std::string_view text, const Font& font);
    // The lines `text` wraps into at `maxWidth`; empty text gives no lines.
    static std::vector<std::string> wrap(std::string_view text, const Font& font, double maxWidth);
    static std::size_t lineCount(std::string_view text, const Font& font, double maxWidth);
    // {widest line, lines x line height}; `maxLines` 0 means no limit.
    static Size sizeOfText(std::string_view text, const Font& font, double maxWidth, std::size_t maxLines = 0);
};

}  // namespace hv
