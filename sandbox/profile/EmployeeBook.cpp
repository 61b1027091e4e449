/*
 * Loads the employee records into a map once; the text lookups and the contact stamping all go
 * through find, so an unknown number gives empty text, not a failure.
 */
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/SeedFiles.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace hv::sandbox {

EmployeeBook::EmployeeBook(const std::filesystem::path& file) {
    auto json = readJsonFile(file);
    if (!json || !json->is_object()) {
        HV_LOG("Sandbox: no employee book at " + file.string());
        // The book stays empty, and lookups then find nobody.
        return;
    }
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.value().is_object()) employees_[it.key()] = it.value();
}

const Json* EmployeeBook::find(const std::string& empNo) const {
    auto it = employees_.find(empNo);
    // Points into the map, so it must not outlive the book.
    return it == employees_.end() ? nullptr : &it->second;
}

std::string EmployeeBook::text(const std::string& empNo, const char* key) const {
    const Json* e = find(empNo);
    return e ? jsonText(*e, key) : std::string();
}

void EmployeeBook::stampContacts(const std::string& empNo, Json& record, const char* mobileKey) const {
    record[mobileKey] = text(empNo, "mobilePhone");
    record["weChatNo"] = text(empNo, "weChatNo");
}

}  // namespace hv::sandbox
