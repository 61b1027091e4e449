#include "union/succour/SuccourRow.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

double SuccourRow::textHeight(const std::string& text) {
    const double width = hv::Screen::mainSize().width - 92;
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), width).height;
}

bool SuccourRow::showsReason(const SuccourApplication& record) {
    const std::string kind = record.succourType.value_or("");
    return kind == "1" || kind == "3";
}

SuccourRow SuccourRow::of(SuccourApplication record) {
    SuccourRow row;
    if (showsReason(record)) {
        row.descriptionHeight = std::max(textHeight(record.succourReason.value_or("")), kMinTextHeight);
        row.cellHeight = row.descriptionHeight + kDescribedExtra;
    }
    // Only a rejected record shows its reason block, so only it gets the room for one
    // (a reason left on a record in another state would leave an empty gap).
    if (rejected(record)) row.cellHeight += std::max(textHeight(record.rejectReason.value_or("")), kMinTextHeight) + 8;
    row.record = std::move(record);
    return row;
}
