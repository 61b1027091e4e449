#pragma once
#include <optional>
#include <string>
#include <vector>

struct TargetEmpProp;
struct EmpProperty;

// What the identity widgets do to a real-name paper's identity questions, kept by
// the question's place in the list (whatever its item number says) so that each
// picker shows its own question's values.
class IdentityChoices {
public:
    // "1": a picker field; "2": a tick row per value; anything else: one tick row of
    // the first value.
    static bool isPicker(const TargetEmpProp& question);
    // The values a question offers as rows (a picker offers them all in its sheet).
    static std::vector<const EmpProperty*> rowValues(const TargetEmpProp& question);
    // The chosen value's place among the question's values, when one matches.
    static std::optional<std::size_t> chosenValue(const TargetEmpProp& question);
    // A tap on tick row `row`: chooses its value, or un-chooses it when it was chosen.
    static void tick(TargetEmpProp& question, std::size_t row);
    // The picker's "確定" with the sheet on value `index`.
    static void confirm(TargetEmpProp& question, std::size_t index);
    // The text a picker field shows.
    static std::string fieldText(const TargetEmpProp& question);
};
