#pragma once
#include <filesystem>
#include <vector>

namespace hv::sandbox {

class Sandbox;

// The server's code tables, "hr/certificateApply_queryColumnDesc.action" with
// {"tableName", "columnName"}: answered from "code-tables.json" of the data folder,
// {"<table>": {"<column>": [["<columnValue>", "<valueDesc>"], ...]}}. A table or column
// not there answers an empty "types".
void addCodeTableRoutes(Sandbox& sandbox, const std::filesystem::path& file);
// The same from several files, each adding its tables' columns (a later file's column
// replaces an earlier one's).
void addCodeTableRoutes(Sandbox& sandbox, const std::vector<std::filesystem::path>& files);

}  // namespace hv::sandbox
