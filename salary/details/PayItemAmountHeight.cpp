/*
 * Measures a pay item's two texts for the current screen width, so the table can ask for the row
 * height without measuring again.
 */
#include "salary/details/PayItemAmountHeight.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

// Font sizes, widths and the "項目:" prefix must match those in SalaryFineCell, or the text will not
// fit its frame. With both texts on one line the height is 8 + 21 + 8 + 21 + 8 = 66.
void PayItemAmountHeight::setWarePlus(PayItemAmount record) {
    warePlus_ = std::move(record);
    const double width = hv::Screen::mainSize().width;
    auto measured = [](const std::string& text, double size, double maxWidth) {
        return std::max(21.0, hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(size), maxWidth).height);
    };
    cellHeight = 8;
    categoryNameHeight = measured(warePlus_.categoryName, 17, width - 81);
    cellHeight += categoryNameHeight + 8;
    plusItemHeight = measured("項目:" + warePlus_.plusItem, 14, width - 16);
    cellHeight += plusItemHeight + 8;
}
