#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// One signer of a process step: a candidate the server proposed, or the one the
// applicant settled. Texts are optional so that what the server did not send is not
// sent back, and an empty text it did send comes back as it was.
struct WorkflowModelActor {
    std::optional<std::string> actorId;
    std::optional<std::string> modelId;
    std::optional<std::string> scopeCode;
    std::optional<std::string> actorEmpNo;
    std::optional<std::string> actorEmpName;
    std::optional<std::string> actorEmpEmail;
    std::optional<std::string> isEnable;
    std::optional<std::string> creater;
    hv::Json createDate;
    std::optional<std::string> ownerDept;
    std::optional<std::string> empNo;
    std::optional<std::string> empName;
    std::optional<std::string> empMail;

    HV_RECORD(WorkflowModelActor, actorId, modelId, scopeCode, actorEmpNo, actorEmpName, actorEmpEmail, isEnable, creater,
              createDate, ownerDept, empNo, empName, empMail)

    // A signer named by its name.
    bool hasName() const { return actorEmpName && !actorEmpName->empty(); }
};
