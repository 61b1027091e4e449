#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Record.h"

// One entry of a server code table: pickers show valueDesc, forms store and send
// columnValue. Screens ask for a table with kQueryPath and the parameters
// "tableName" and "columnName" through the common request road, then read the
// answer with entriesOf.
struct TableColumnDesc {
    std::optional<long long> pdTableColumnDescId;
    std::string tableName;
    std::string columnName;
    std::string columnValue;
    std::string valueDesc;

    HV_RECORD(TableColumnDesc, pdTableColumnDescId, tableName, columnName, columnValue, valueDesc)

    static constexpr const char* kQueryPath = "hr/certificateApply_queryColumnDesc.action";

    // The answer's "types", in the order received (the order to show them).
    static std::vector<TableColumnDesc> entriesOf(const hv::Json& answer);
    // The text to show for a code a record holds; nothing when no entry has it, and
    // the screen keeps its own default.
    static std::optional<std::string> descriptionOf(const std::vector<TableColumnDesc>& entries,
                                                    const std::string& code);
};
