/*
 * Builds presence and length checks as lambdas that hold their limits by value, so a rule does not
 * depend on its caller's variables.
 */
#include "ui/forms/FieldRule.h"

#include "platform/foundation/Text.h"

FieldRule FieldRule::required(std::string message) {
    return {[](const std::string& shown) { return !hv::Text::trim(shown).empty(); }, std::move(message)};
}

FieldRule FieldRule::atMost(std::size_t limit, std::string message) {
    // Trimming comes before counting, so "  ab " passes a limit of 2, while `lengthWithin` counts
    // it as 5.
    return {[limit](const std::string& shown) { return hv::Text::utf16Length(hv::Text::trim(shown)) <= limit; },
            std::move(message)};
}

FieldRule FieldRule::lengthWithin(std::size_t least, std::size_t most, std::string message) {
    return {[least, most](const std::string& shown) {
                const std::size_t n = hv::Text::utf16Length(shown);
                return n >= least && n <= most;
            },
            std::move(message)};
}
