#include "sandbox/forms/FixedLengthLeave.h"

namespace hv::sandbox {

namespace {

struct LengthRule {
    const char* word;
    bool whole;               // the class is the word; else it has the word in it
    std::vector<long> days;   // by the detail's place in its list
};

// Tested in this order, the first that holds wins (小產假 is not 產假).
const LengthRule kRules[] = {
    {"產假", true, {98}},
    {"生育獎勵假", false, {60}},
    {"難產", false, {15}},
    {"看護假", true, {15}},
    // Fifteen days for each baby past the first, two to nine babies.
    {"多胞胎生育", false, {15, 30, 45, 60, 75, 90, 105, 120}},
    {"喪假", true, {8, 5, 3}},
    {"小產假", true, {15, 30, 42, 98}},
    {"節育假", true, {21, 14, 2, 1}},
    {"婚假", true, {30}},
};

}  // namespace

const std::vector<long>& FixedLengthLeave::lengths(const std::string& leaveClass) {
    static const std::vector<long> none;
    for (const LengthRule& rule : kRules)
        if (rule.whole ? leaveClass == rule.word : leaveClass.find(rule.word) != std::string::npos) return rule.days;
    return none;
}

}  // namespace hv::sandbox
