#pragma once
#include <functional>
#include <string>
#include <vector>

// One check of a form with the message shown when it fails. Checks run in order and
// the first failure ends the action.
struct FormFieldRule {
    std::function<bool()> passes;
    std::string message;

    // True when every rule passes; else shows the first failure's message.
    static bool check(const std::vector<FormFieldRule>& rules);
    // True when every rule passes, showing nothing.
    static bool allPass(const std::vector<FormFieldRule>& rules);
};
