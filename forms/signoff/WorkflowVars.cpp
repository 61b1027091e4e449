/*
 * Builds the request variables from the stored form values and the given user, adding keys by
 * process number; a process not named here gets the level alone.
 */
#include "forms/signoff/WorkflowVars.h"

#include "core/records/User.h"

namespace {
void putText(hv::Json& vars, const char* key, const std::string& value) {
    if (!value.empty()) vars[key] = value;
}
}  // namespace

hv::Json WorkflowVars::make(const User& user) const {
    hv::Json vars = hv::Json::object();
    putText(vars, "level", user.sighLevel);
    if (signNo == "HRM038-VLHB") {
        putText(vars, "signDeptLevels", user.signDeptLevels);
        // Sent as the words true and false, not as a JSON boolean; any value other than 1 gives
        // "false".
        vars["isipeg"] = user.isipeg == 1 ? "true" : "false";
    } else if (signNo == "HRM002-VLHB") {
        putText(vars, "signDeptLevels", user.signDeptLevels);
        putText(vars, "type", cardExceptType);
        vars["infolongevity"] = user.infolongevity;
    } else if (signNo == "HRM003-VLHB") {
        putText(vars, "signDeptLevels", user.signDeptLevels);
        vars["infolongevity"] = user.infolongevity;
        putText(vars, "moreOrEqual14", isMoreOrEqual14);
    }
    return vars;
}
