#include "sandbox/forms/WorkflowRoutes.h"

#include <fstream>
#include <map>
#include <sstream>

#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

Json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return parseJson(text.str()).value_or(Json::object());
}

bool isSigning(const Json& step) {
    std::string type = step.is_object() ? jsonText(step, "modelType") : std::string();
    return type == "TaskModel" || type == "CustomModel";
}

// Whose application the head id is, by the seeded records; empty when nobody's.
std::string ownerOf(const Json& seed, long long headId) {
    for (auto who = seed.begin(); who != seed.end(); ++who) {
        if (!who.value().is_object()) continue;
        for (auto list = who.value().begin(); list != who.value().end(); ++list) {
            if (!list.value().is_array()) continue;
            for (const auto& record : list.value())
                for (const char* key : {"leaveApplyHId", "cardExceptApplyHId", "certificateApplyHId"})
                    if (jsonInt(record, key, -1) == headId) return who.key();
        }
    }
    return {};
}

Answer start(const Json& seed, const Request& request) {
    if (request.userNo.empty()) return Answer::error(550, "登錄已過期，請重新登錄！");
    Json body = request.json();
    if (!body.is_object() || jsonText(body, "formNo").empty()) return Answer::error(551, "缺少流程代碼！");
    if (!body.contains("vars") || !body["vars"].is_object()) return Answer::error(551, "缺少流程變量！");
    if (!body.contains("userOrderId") || !body["userOrderId"].is_number_integer())
        return Answer::error(551, "缺少申請單號！");
    std::string owner = ownerOf(seed, body["userOrderId"].get<long long>());
    if (!owner.empty() && owner != request.userNo) return Answer::error(551, "不能為他人的申請發起簽核！");
    const Json& modeles = body.contains("modeles") ? body["modeles"] : Json();
    if (!modeles.is_array()) return Answer::error(551, "缺少簽核流程！");
    int signing = 0;
    for (const auto& step : modeles) {
        if (!isSigning(step)) continue;
        ++signing;
        const Json& actors = step.contains("signActores") ? step["signActores"] : Json();
        if (!actors.is_array() || actors.size() != 1 || jsonText(actors[0], "actorEmpName").empty())
            return Answer::error(551, jsonText(step, "modelName") + "節點的簽核人錯誤！");
    }
    if (signing == 0) return Answer::error(551, "簽核流程沒有簽核節點！");
    return Answer::json(Json{{"success", true}});
}

}  // namespace

void addWorkflowRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto seed = std::make_shared<Json>(readJsonFile(seedFile));
    sandbox.handle("vlhb/workflow/workFlow_startProcessByFormNo.action",
                   [seed](const Request& request) { return start(*seed, request); });
    // A few employees to name as signers; any other number has no name.
    sandbox.handle("vlhb/hr/personalApply_queryPersonalInfoByEmpNo.action", [](const Request& request) {
        static const std::map<std::string, std::string> names = {
            {"B3001", "張專員"}, {"B3002", "劉專員"}, {"A0001", "測試員工"}};
        std::string empNo = request.param("empNo");
        auto found = names.find(empNo);
        Json emp{{"empNo", empNo}};
        if (found != names.end()) {
            emp["empName"] = found->second;
            emp["mailAddress"] = empNo + "@campus.example";
        }
        return Answer::json(Json{{"emp", emp}});
    });
}

}  // namespace hv::sandbox
