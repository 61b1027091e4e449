#include "sandbox/forms/SignOffHistory.h"

#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"

namespace hv::sandbox {

namespace {

// Step states of a history: to come, waiting for its signer, signed, and closed with an
// order rejected before it (a step the order will never come to).
constexpr const char* kToCome = "1";
constexpr const char* kWaiting = "2";
constexpr const char* kSigned = "3";
constexpr const char* kClosed = "4";

constexpr double kSecondsOfADay = 86400;

// When the `nth` signing step (from 1) of an order applied for at `appliedAt` was signed.
std::string signedAt(const std::string& appliedAt, int nth, const CampusClock& clock) {
    auto applied = CampusClock::read(appliedAt);
    if (!applied) return {};
    return clock.atMostNow(CampusClock::text(applied->dateByAddingTimeInterval(nth * kSecondsOfADay), "yyyy-MM-dd'T10:00:00'"));
}

}  // namespace

bool isSigningStep(const Json& step) {
    const std::string type = step.is_object() ? jsonText(step, "modelType") : std::string();
    return type == "TaskModel" || type == "CustomModel";
}

Json signOffTasks(const Json& modeles, const std::string& state, const std::string& rejectReason,
                  const std::string& appliedAt, const CampusClock& clock) {
    Json tasks = Json::array({{{"taskId", "k0"}, {"modelType", "StartModel"}, {"taskStatus", kSigned}}});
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
        if (approved || at <= rejectedAt) {
            const bool rejected = at == rejectedAt;
            task["taskStatus"] = kSigned;
            task["signResult"] = rejected ? "N" : "Y";
            task["auditMsg"] = rejected ? (rejectReason.empty() ? "駁回" : rejectReason) : "同意";
            task["operateEmpName"] = signer;
            if (std::string signedOn = signedAt(appliedAt, at + 1, clock); !signedOn.empty()) task["finishTime"] = signedOn;
        } else if (rejectedAt >= 0) {
            task["taskStatus"] = kClosed;
        } else {
            // In sign-off the first step not signed waits for its signer; the rest are to come.
            task["taskStatus"] = state == "S" && at == 0 ? kWaiting : kToCome;
        }
        tasks.push_back(std::move(task));
        ++at;
    }
    return tasks;
}

}  // namespace hv::sandbox
