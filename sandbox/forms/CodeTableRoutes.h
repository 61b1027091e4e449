#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hv::sandbox {

class Sandbox;
struct Request;

// The server's code tables, "hr/certificateApply_queryColumnDesc.action" with
// {"tableName", "columnName"}: answered from "code-tables.json" of the data folder,
// {"<table>": {"<column>": [["<columnValue>", "<valueDesc>"], ...]}}. A table or column
// not there answers an empty "types".
void addCodeTableRoutes(Sandbox& sandbox, const std::filesystem::path& file);
// The same from several files, each adding its tables' columns (a later file's column
// replaces an earlier one's).
void addCodeTableRoutes(Sandbox& sandbox, const std::vector<std::filesystem::path>& files);

// Whether `code` is one of the codes of a table's column, as the pickers offer them.
bool isTableCode(const Sandbox& sandbox, const std::string& userNo, const std::string& table, const std::string& column,
                 const std::string& code);
// The display text of `code` in a table's column, as the code-table route answers it to
// `userNo`; empty when the code is not in it.
std::string codeTableText(const Sandbox& sandbox, const std::string& userNo, const std::string& table,
                          const std::string& column, const std::string& code);
// Whether `text` is the display text of one of a table column's codes.
bool codeTableHasText(const Sandbox& sandbox, const std::string& userNo, const std::string& table,
                      const std::string& column, const std::string& text);

// Whether the scope text is one of a kind's in the complaint code table
// ("QD_COMPLAINT_REC" / "TARGETSCOPE": a scope's code starts with its kind's code and a "-").
bool complaintScopeOfKind(const Sandbox& sandbox, const Request& r, const std::string& kind, const std::string& scope);

}  // namespace hv::sandbox
