/*
 * Turns the union's data file into the four texts of one aid kind and measures them for layout.
 * ofKind() reads the texts, takes each row's height from textHeight() and adds these up to the
 * panel's height, which the table row and the panel both use.
 */
#include "union/succour/AidPolicy.h"

#include <algorithm>

#include "platform/foundation/Json.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "union/UnionDataFile.h"

namespace {

std::string joinedLines(const hv::Json* lines, const std::string& federation) {
    std::string out;
    // A missing or non-array list gives an empty text, and entries that are not strings are
    // skipped.
    if (!lines || !lines->is_array()) return out;
    for (const auto& line : *lines) {
        if (!line.is_string()) continue;
        std::string text = line.get<std::string>();
        // 12 is the length of "{federation}", braces included. Only the first placeholder in a
        // line is replaced.
        if (auto at = text.find("{federation}"); at != std::string::npos) text.replace(at, 12, federation);
        if (!out.empty()) out += "\n";
        out += text;
    }
    return out;
}

}  // namespace

double AidPolicy::textHeight(const std::string& text) {
    // Must equal the width of the text labels in AidPolicyPanel, or the text would wrap
    // differently from what was measured.
    const double width = hv::Screen::mainSize().width - 92;
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(13), width).height;
}

AidPolicy AidPolicy::ofKind(const std::string& code) {
    AidPolicy policy;
    // The file is read once per run, so later changes to it show only after a restart. If it
    // cannot be read, an empty object stands in and the texts stay blank.
    static const hv::Json data = UnionDataFile::read(kDataFile).value_or(hv::Json::object());
    const hv::Json* kinds = hv::jsonFind(data, "kinds");
    const hv::Json* kind = kinds && kinds->is_object() ? hv::jsonFind(*kinds, code) : nullptr;
    if (kind && kind->is_object()) {
        policy.texts = {hv::jsonText(*kind, "condition"), hv::jsonText(*kind, "amount"),
                        joinedLines(hv::jsonFind(*kind, "documents"), hv::jsonText(data, "federation")),
                        hv::jsonText(data, "note")};
    }
    // Starts with 8 points above and 8 below the rows, and each row adds its height and 8 more.
    // Four rows of the minimum height give 16 + 4 * (21 + 8) = 132, which is kMinPanelHeight.
    double height = 16;
    for (std::size_t i = 0; i < policy.texts.size(); ++i) {
        policy.rowHeights[i] = std::max(textHeight(policy.texts[i]), kMinRowHeight);
        height += policy.rowHeights[i] + 8;
    }
    policy.panelHeight = std::max(height, kMinPanelHeight);
    return policy;
}
