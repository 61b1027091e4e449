#include "sandbox/forms/SignOffHistory.h"

namespace hv::sandbox {

bool isSigningStep(const Json& step) {
    const std::string type = step.is_object() ? jsonText(step, "modelType") : std::string();
    return type == "TaskModel" || type == "CustomModel";
}

Json signOffTasks(const Json& modeles, const std::string& state, const std::string& rejectReason) {
    Json tasks = Json::array({{{"taskId", "k0"}, {"modelType", "StartModel"}, {"taskStatus", "3"}}});
    if (state == "0" || !modeles.is_array()) return tasks;
    int signing = 0;
    for (const auto& step : modeles)
        if (isSigningStep(step)) ++signing;
    const bool approved = state == "1" || state == "2" || state == "3" || state == "4";
    // The step at which a rejected order stopped: the second, or the only one.
    const int rejectedAt = state == "X" ? (signing > 1 ? 1 : 0) : -1;
    int at = 0;
    for (const auto& step : modeles) {
        if (!isSigningStep(step)) continue;
        const Json& actors = step.contains("signActores") ? step["signActores"] : Json();
        const std::string signer = actors.is_array() && !actors.empty() ? jsonText(actors[0], "actorEmpName") : "";
        Json task{{"taskId", "k" + std::to_string(at + 1)},
                  {"modelType", jsonText(step, "modelType")},
                  {"displayName", jsonText(step, "modelName")},
                  {"actors", signer.empty() ? Json::array() : Json::array({{{"empName", signer}}})}};
        const bool done = approved || at <= rejectedAt;
        if (done) {
            const bool rejected = at == rejectedAt;
            task["taskStatus"] = "3";
            task["signResult"] = rejected ? "N" : "Y";
            task["auditMsg"] = rejected ? (rejectReason.empty() ? "駁回" : rejectReason) : "同意";
            task["operateEmpName"] = signer;
        } else {
            // In sign-off the first step not signed waits for its signer; the rest are to come.
            task["taskStatus"] = state == "S" && at == 0 ? "2" : "1";
        }
        tasks.push_back(std::move(task));
        ++at;
    }
    return tasks;
}

}  // namespace hv::sandbox
