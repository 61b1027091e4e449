/*
 * Runs a form's rules in list order up to the first failure, so a rule may rely on those before
 * it; an empty list passes.
 */
#include "forms/views/FormFieldRule.h"

#include "core/MixUtil.h"

bool FormFieldRule::check(const std::vector<FormFieldRule>& rules) {
    for (const auto& rule : rules)
        if (!rule.passes()) {
            MixUtil::showError(rule.message);
            return false;
        }
    return true;
}

bool FormFieldRule::allPass(const std::vector<FormFieldRule>& rules) {
    for (const auto& rule : rules)
        if (!rule.passes()) return false;
    return true;
}
