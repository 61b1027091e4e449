/*
 * Reads and changes the answer of one identity question, with the choice held as a value string in
 * the question's record. Showing an answer goes through chosenValue, which turns that string back
 * into an index; tick and confirm go the other way, from index to value, and write through
 * PaperAnswers. No state is kept here, so a widget must redraw after a change.
 */
#include "votes/questionnaire/IdentityChoices.h"

#include "votes/records/PaperAnswers.h"
#include "votes/records/TargetEmpProp.h"

bool IdentityChoices::isPicker(const TargetEmpProp& question) { return question.fieldTyp == "1"; }

// The pointers lead into question.empProperities, so they last only until that list changes. Order
// is kept: row i is value i.
std::vector<const EmpProperty*> IdentityChoices::rowValues(const TargetEmpProp& question) {
    std::vector<const EmpProperty*> values;
    for (const auto& value : question.empProperities) {
        values.push_back(&value);
        if (question.fieldTyp != "2" && !isPicker(question)) break;
    }
    return values;
}

// Only the first answer record counts, and the first match wins: with values A, B, B and answer B
// the result is 1.
std::optional<std::size_t> IdentityChoices::chosenValue(const TargetEmpProp& question) {
    if (question.ansEmpInfos.empty() || question.ansEmpInfos.front().propVal.empty()) return std::nullopt;
    for (std::size_t i = 0; i < question.empProperities.size(); ++i)
        if (question.empProperities[i].propertyValue == question.ansEmpInfos.front().propVal) return i;
    return std::nullopt;
}

void IdentityChoices::tick(TargetEmpProp& question, std::size_t row) {
    auto values = rowValues(question);
    if (isPicker(question) || row >= values.size()) return;
    // An empty optional equals no row, so an unanswered question goes on to chooseValue.
    if (chosenValue(question) == row) PaperAnswers::clearValue(question);
    else PaperAnswers::chooseValue(question, values[row]->propertyValue);
}

void IdentityChoices::confirm(TargetEmpProp& question, std::size_t index) {
    if (index >= question.empProperities.size()) return;
    PaperAnswers::chooseValue(question, question.empProperities[index].propertyValue);
}

std::string IdentityChoices::fieldText(const TargetEmpProp& question) {
    auto chosen = chosenValue(question);
    return chosen ? question.empProperities[*chosen].propertyDesc : std::string();
}
