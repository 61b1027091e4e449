/*
 * Measures a text wrapped to a given width and cuts the height off at 2000 points, so 2600 becomes
 * 2000 while 48 stays 48.
 */
#include "mall/older/OlderMallTexts.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

double remarkHeightOf(const std::string& text, double width) {
    const auto size = hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(kRemarkFontSize), width);
    return std::min(size.height, 2000.0);
}
