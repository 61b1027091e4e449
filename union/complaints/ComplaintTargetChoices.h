#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/TableColumnDesc.h"

// The kinds and scopes of the party a complaint names, from the code table
// "QD_COMPLAINT_REC": the kinds a complaint may name ("A" to "D", in the table's order)
// and each kind's scopes (the entries whose code before its first "-" is the kind's).
class ComplaintTargetChoices {
public:
    static constexpr const char* kTable = "QD_COMPLAINT_REC";
    static constexpr const char* kKindColumn = "TARGET_TYPE";
    static constexpr const char* kScopeColumn = "TARGETSCOPE";

    void setKinds(const std::vector<TableColumnDesc>& entries);
    void setScopes(std::vector<TableColumnDesc> entries) { scopes_ = std::move(entries); }

    const std::vector<TableColumnDesc>& kinds() const { return kinds_; }
    // The scopes of a kind's code; none while fewer than two scopes are known (a
    // table of one entry is taken as not filled in).
    std::vector<TableColumnDesc> scopesOf(const std::string& kindCode) const;
    // The text a kind's code is shown with, when the kinds hold it.
    std::optional<std::string> kindText(const std::string& kindCode) const;

private:
    std::vector<TableColumnDesc> kinds_, scopes_;
};
