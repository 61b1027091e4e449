#pragma once
#include <map>
#include <string>

// The server's leave-type codes and their texts, shared by the statistics and the
// leave records.
namespace LeaveTypeTable {
const std::map<std::string, std::string>& table();
// The text of a code; empty for a code the table does not know.
std::string text(const std::string& code);
}  // namespace LeaveTypeTable
