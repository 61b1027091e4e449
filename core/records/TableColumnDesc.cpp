/*
 * Reads a server code table out of an answer and looks up the text for a code in it; an answer
 * without the table gives an empty list.
 */
#include "core/records/TableColumnDesc.h"

std::vector<TableColumnDesc> TableColumnDesc::entriesOf(const hv::Json& answer) {
    const hv::Json* types = hv::jsonFind(answer, "types");
    return types ? hv::recordsFromJson<TableColumnDesc>(*types) : std::vector<TableColumnDesc>{};
}

std::optional<std::string> TableColumnDesc::descriptionOf(const std::vector<TableColumnDesc>& entries,
                                                          const std::string& code) {
    // The first match wins when a code repeats.
    for (const auto& entry : entries)
        if (entry.columnValue == code) return entry.valueDesc;
    return std::nullopt;
}
