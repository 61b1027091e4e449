#include "sandbox/forms/WorkflowRoutes.h"

#include <fstream>
#include <map>
#include <sstream>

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
    if (std::string refusal = book.startRefusal(request.userNo, headId); !refusal.empty())
        return Answer::error(551, refusal);
    // A started application is in sign-off from now on.
    book.setStateOfHead(request.userNo, headId, "S");
    return Answer::json(Json{{"success", true}});
}

}  // namespace

void addWorkflowRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book,
                       const std::filesystem::path& progressFile) {
    auto progress = std::make_shared<Json>(Json::object());
    if (!progressFile.empty()) {
        std::ifstream in(progressFile);
        std::stringstream text;
        text << in.rdbuf();
        if (auto json = parseJson(text.str())) *progress = std::move(*json);
    }
    sandbox.handle("vlhb/workflow/workFlow_queryOrderInfoByUserOrderId.action",
                   [book, progress](const Request& request) {
                       std::string owner = book->ownerOfHead(request.intParam("userOrderId", -1));
                       if (!owner.empty() && owner != request.userNo)
                           return Answer::error(551, "不能查看他人的申請！");
                       return Answer::json(*progress);
                   });
    sandbox.handle("vlhb/workflow/workFlow_startProcessByFormNo.action",
                   [book](const Request& request) { return start(*book, request); });
}

}  // namespace hv::sandbox
