#pragma once
#include <array>
#include <string>

// The union's policy for one kind of aid, with its rows' heights: the conditions, the
// amount, the documents to hand in and the note, as the site's data file words them.
struct AidPolicy {
    static constexpr const char* kDataFile = "aid-policies.json";
    static constexpr double kMinRowHeight = 21, kMinPanelHeight = 132;

    std::array<std::string, 4> texts;  // condition, amount, documents, note
    std::array<double, 4> rowHeights{};
    double panelHeight = kMinPanelHeight;

    // The kind's texts, measured; empty texts for a kind the file does not name.
    static AidPolicy ofKind(const std::string& code);
    // The height of a policy text: 13-point text in W - 92.
    static double textHeight(const std::string& text);
};
