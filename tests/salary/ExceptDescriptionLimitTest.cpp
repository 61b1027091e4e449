/*
 * Checks how an edit to a description is held to 100 UTF-16 units. Each case replaces a range of
 * the current text with an insertion and expects either acceptance or refusal. A refusal carries a
 * fitted text only when at least one whole character of the insertion still fits.
 */
#include "salary/feedback/ExceptDescriptionLimit.h"

#include <gtest/gtest.h>

#include "platform/foundation/Text.h"

namespace {

using L = ExceptDescriptionLimit;

TEST(ExceptDescriptionLimitTest, AnInsertionPastTheLimitKeepsOnlyWhatFitsInWholeCharacters) {
    const std::string ninety(90, 'a');
    std::string chinese90, chinese10;
    for (int i = 0; i < 90; ++i) chinese90 += "資";
    for (int i = 0; i < 10; ++i) chinese10 += "料";
    // The range is a start and a length. Replacing {0, 20} in 90 units with 30 new ones gives 90 -
    // 20 + 30 = 100, which is accepted.
    struct Case {
        std::string text;
        hv::Range range;
        std::string insertion;
        bool accept;
        std::optional<std::string> fitted;
    } cases[] = {
        {ninety, {90, 0}, "0123456789", true, std::nullopt},                            // exactly 100
        {ninety, {90, 0}, std::string(30, 'x'), false, ninety + std::string(10, 'x')},  // a paste cut to 10
        {ninety, {0, 20}, std::string(30, 'x'), true, std::nullopt},                    // replacing makes room
        {std::string(99, 'a'), {99, 0}, "😀", false, std::nullopt},                      // 2 units, 1 left: nothing fits
        {std::string(98, 'a'), {98, 0}, "工😀資", false, std::string(98, 'a') + "工"},   // the emoji is not split
        {std::string(100, 'a'), {100, 0}, "b", false, std::nullopt},
        {chinese90, {90, 0}, chinese10, true, std::nullopt},                  // exactly 100 Chinese characters
        {chinese90 + chinese10, {100, 0}, "料", false, std::nullopt},          // one past them
    };
    for (const auto& c : cases) {
        auto d = L::check(c.text, c.range, c.insertion);
        EXPECT_EQ(d.accept, c.accept) << c.insertion;
        EXPECT_EQ(d.fittedText, c.fitted) << c.insertion;
        // Length is counted in UTF-16 units, not bytes: 98 units plus 工 make 99, and the two-unit
        // emoji would reach 101, so fitting stops before it.
        if (d.fittedText) {
            EXPECT_LE(hv::Text::utf16Length(*d.fittedText), L::kMaxLength);
        }
    }
    // Clamping takes a complete text without an edit range and keeps its first 100 units.
    EXPECT_EQ(L::clamp(std::string(120, 'z')), std::string(100, 'z'));
}

}  // namespace
