#include "sandbox/forms/WorkflowRoutes.h"

#include <map>

#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"

namespace hv::sandbox {

namespace {

bool isSigning(const Json& step) {
    std::string type = step.is_object() ? jsonText(step, "modelType") : std::string();
    return type == "TaskModel" || type == "CustomModel";
}

Answer start(ApplicationBook& book, const Request& request) {
    if (request.userNo.empty()) return Answer::error(550, "登錄已過期，請重新登錄！");
    Json body = request.json();
    if (!body.is_object() || jsonText(body, "formNo").empty()) return Answer::error(551, "缺少流程代碼！");
    if (!body.contains("vars") || !body["vars"].is_object()) return Answer::error(551, "缺少流程變量！");
    if (!body.contains("userOrderId") || !body["userOrderId"].is_number_integer())
        return Answer::error(551, "缺少申請單號！");
    long long headId = body["userOrderId"].get<long long>();
    std::string owner = book.ownerOfHead(headId);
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
    // A started application is in sign-off from now on.
    book.setStateOfHead(request.userNo, headId, "S");
    return Answer::json(Json{{"success", true}});
}

}  // namespace

void addWorkflowRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book) {
    sandbox.handle("vlhb/workflow/workFlow_startProcessByFormNo.action",
                   [book](const Request& request) { return start(*book, request); });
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
