#include "sandbox/forms/CodeTableRoutes.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "sandbox/Sandbox.h"

namespace hv::sandbox {

void addCodeTableRoutes(Sandbox& sandbox, const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto tables = std::make_shared<Json>(parseJson(text.str()).value_or(Json::object()));
    sandbox.handle("vlhb/hr/certificateApply_queryColumnDesc.action", [tables](const Request& request) {
        std::string table = request.param("tableName"), column = request.param("columnName");
        Json types = Json::array();
        const Json* columns = tables->is_object() ? jsonFind(*tables, table) : nullptr;
        const Json* entries = columns && columns->is_object() ? jsonFind(*columns, column) : nullptr;
        if (entries && entries->is_array())
            for (const auto& entry : *entries)
                if (entry.is_array() && entry.size() == 2)
                    types.push_back(Json{{"tableName", table}, {"columnName", column},
                                         {"columnValue", jsonAsText(entry[0])}, {"valueDesc", jsonAsText(entry[1])}});
        return Answer::json(Json{{"types", types}});
    });
}

}  // namespace hv::sandbox
