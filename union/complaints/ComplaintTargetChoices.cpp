/*
 * Holds the two lists apart and joins them only when scopes are asked for, so kinds and scopes may
 * be set in either order.
 */
#include "union/complaints/ComplaintTargetChoices.h"

namespace {

// Without a dash, find gives npos and the whole code is kept: "A-01" and "A" both give "A".
std::string beforeDash(const std::string& code) { return code.substr(0, code.find('-')); }

}  // namespace

void ComplaintTargetChoices::setKinds(const std::vector<TableColumnDesc>& entries) {
    // Emptied first, so a second load replaces the kinds instead of doubling them.
    kinds_.clear();
    for (const auto& entry : entries)
        if (entry.columnValue == "A" || entry.columnValue == "B" || entry.columnValue == "C" ||
            entry.columnValue == "D")
            kinds_.push_back(entry);
}

std::vector<TableColumnDesc> ComplaintTargetChoices::scopesOf(const std::string& kindCode) const {
    std::vector<TableColumnDesc> found;
    if (scopes_.size() < 2) return found;
    const std::string mark = beforeDash(kindCode);
    for (const auto& scope : scopes_)
        if (beforeDash(scope.columnValue) == mark) found.push_back(scope);
    return found;
}

std::optional<std::string> ComplaintTargetChoices::kindText(const std::string& kindCode) const {
    return TableColumnDesc::descriptionOf(kinds_, kindCode);
}
