#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// HR's record of each sample employee (every field of the app's `Employee`, with the
// department's name), read once from "employees.json" of the data folder:
// {"<empNo>": {...}}. Every route that answers an employee ("emp") reads it here.
// Read-only after loading, so the server's threads share it freely.
class EmployeeBook {
public:
    EmployeeBook() = default;
    explicit EmployeeBook(const std::filesystem::path& file);

    // The employee's record; null when the book has none.
    const Json* find(const std::string& empNo) const;
    // The record's text field, empty when either is missing.
    std::string text(const std::string& empNo, const char* key) const;
    // Stamps the employee's contacts on a record the server keeps for him: his mobile
    // (under `mobileKey`, as that record's form names it) and his WeChat id, HR's word
    // whatever the form said; empty when HR has none.
    void stampContacts(const std::string& empNo, Json& record, const char* mobileKey = "mobilePhoneNo") const;

private:
    std::map<std::string, Json> employees_;
};

}  // namespace hv::sandbox
