/*
 * Merges code tables from JSON files into one set in memory and serves it on two read routes. The
 * lookup functions hold no tables of their own: they ask the first route through the sandbox as
 * the given user, so a check on a saved form sees the same entries the form was offered. The
 * routes therefore have to be added before any lookup can find something.
 */
#include "sandbox/forms/CodeTableRoutes.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

void addCodeTableRoutes(Sandbox& sandbox, const std::filesystem::path& file) {
    // Naming the vector type sends the call to the overload for several files, not back to this
    // one.
    addCodeTableRoutes(sandbox, std::vector<std::filesystem::path>{file});
}

void addCodeTableRoutes(Sandbox& sandbox, const std::vector<std::filesystem::path>& files) {
    // Shared by both routes, so the merged tables live as long as either handler holds them.
    auto tables = std::make_shared<Json>(Json::object());
    for (const auto& file : files) {
        // A file that yields no JSON counts as an empty object and adds nothing.
        Json more = readJsonFile(file).value_or(Json::object());
        if (!more.is_object()) continue;
        // Merged column by column, the later file winning. If the first file gives a table columns
        // A and B and the second gives it B and C, A stays, B is replaced whole and C is added.
        for (auto table = more.begin(); table != more.end(); ++table)
            if (table.value().is_object())
                for (auto column = table.value().begin(); column != table.value().end(); ++column)
                    (*tables)[table.key()][column.key()] = column.value();
    }
    auto answer = [](const Sandbox&, const Request& request, const Json& tables) {
        std::string table = request.param("tableName"), column = request.param("columnName");
        Json types = Json::array();
        // An unknown table or column is answered with an empty list, not an error. Entries that
        // are not a pair of code and text are left out.
        const Json* columns = tables.is_object() ? jsonFind(tables, table) : nullptr;
        const Json* entries = columns && columns->is_object() ? jsonFind(*columns, column) : nullptr;
        if (entries && entries->is_array())
            for (const auto& entry : *entries)
                if (entry.is_array() && entry.size() == 2)
                    types.push_back(Json{{"tableName", table}, {"columnName", column},
                                         {"columnValue", jsonAsText(entry[0])}, {"valueDesc", jsonAsText(entry[1])}});
        return Answer::json(Json{{"types", types}});
    };
    sandbox.handleRead("vlhb/hr/certificateApply_queryColumnDesc.action", std::nullopt, answer, tables);
    // Matchmaking asks its education list on its own path, of the same tables.
    sandbox.handleRead("vlhb/hr/dating_queryColumnDesc.action", std::nullopt, answer, tables);
}

namespace {

// The entries of a table's column as the route answers them; empty when there are none.
Json codeTableEntries(const Sandbox& sandbox, const std::string& userNo, const std::string& table,
                      const std::string& column) {
    // The path must stay the one registered above.
    const Json answer = sandbox.answerAs(userNo, "vlhb/hr/certificateApply_queryColumnDesc.action",
                                         Json{{"tableName", table}, {"columnName", column}});
    const Json* types = jsonFind(answer, "types");
    // Returns a copy, since the pointer leads into the local answer.
    return types && types->is_array() ? *types : Json::array();
}

}  // namespace

std::string codeTableText(const Sandbox& sandbox, const std::string& userNo, const std::string& table,
                          const std::string& column, const std::string& code) {
    // The first entry with the code wins. An empty result can also mean an entry without text, so
    // use isTableCode to test whether a code exists.
    for (const Json& entry : codeTableEntries(sandbox, userNo, table, column))
        if (jsonText(entry, "columnValue") == code) return jsonText(entry, "valueDesc");
    return {};
}

bool codeTableHasText(const Sandbox& sandbox, const std::string& userNo, const std::string& table,
                      const std::string& column, const std::string& text) {
    // Compares the display text exactly, for columns that store the wording instead of a code;
    // callers trim beforehand.
    for (const Json& entry : codeTableEntries(sandbox, userNo, table, column))
        if (jsonText(entry, "valueDesc") == text) return true;
    return false;
}

bool isTableCode(const Sandbox& sandbox, const std::string& userNo, const std::string& table, const std::string& column,
                 const std::string& code) {
    // Without this, an entry with an empty code would make a blank field pass as valid.
    if (code.empty()) return false;
    for (const Json& entry : codeTableEntries(sandbox, userNo, table, column))
        if (jsonText(entry, "columnValue") == code) return true;
    return false;
}

bool complaintScopeOfKind(const Sandbox& sandbox, const Request& r, const std::string& kind, const std::string& scope) {
    for (const Json& entry : codeTableEntries(sandbox, r.userNo, "QD_COMPLAINT_REC", "TARGETSCOPE")) {
        const std::string code = jsonText(entry, "columnValue");
        // The kind is the part of the code before its first dash: "A-01" gives "A", and a code
        // without a dash is taken whole. The search goes on after a text match of another kind, as
        // the same wording may stand under several kinds.
        if (jsonText(entry, "valueDesc") == scope && code.substr(0, code.find('-')) == kind) return true;
    }
    return false;
}

}  // namespace hv::sandbox
