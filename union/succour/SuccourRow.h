#pragma once
#include "union/succour/SuccourApplication.h"

// One aid record with its row's heights, measured once when the answer arrives so the
// table only reads them.
struct SuccourRow {
    static constexpr double kMinTextHeight = 21;
    // The fixed parts of a row: 124 above the description, the 50-point bar, 8-point gaps.
    static constexpr double kPlainHeight = 182, kDescribedExtra = 8 + 124 + 50 + 8;

    SuccourApplication record;
    double descriptionHeight = 0;  // kinds "1" and "3" only
    double cellHeight = kPlainHeight;

    static SuccourRow of(SuccourApplication record);
    // Kinds "1" and "3" show their reason.
    static bool showsReason(const SuccourApplication& record);
    static bool rejected(const SuccourApplication& record) { return record.state.value_or("") == "X"; }
    // The height of an aid text (reason, rejection): 14-point text in the W - 92 the cell gives it.
    static double textHeight(const std::string& text);
};
