/*
 * Carries one person assigned to an executed step, as an element of the actors list in
 * WorkflowTask.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// The person assigned to act on an executed step; only the name is shown.
struct WorkflowTaskActor {
    std::string actorId;
    std::string taskId;
    std::string empNo;
    std::string empName;
    std::string empMail;
    std::string surrogate;
    std::string authorizer;
    std::string signature;
    std::string status;
    // A floating-point number where the step's own taskOrder is an integer; empty means no order
    // was given.
    std::optional<double> actorOrder;
    std::string isEnable;
    std::string creater;
    hv::Json createDate;
    std::string ownerDept;
    std::string modifyUser;
    hv::Json modifyDate;

    // Lists the members by name, so a renamed one must change here as well.
    HV_RECORD(WorkflowTaskActor, actorId, taskId, empNo, empName, empMail, surrogate, authorizer, signature, status,
              actorOrder, isEnable, creater, createDate, ownerDept, modifyUser, modifyDate)
};
