#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// A link from one process step to the next (also the link of an executed step).
struct WorkflowModelTransition {
    std::optional<std::string> transitionId;
    std::optional<std::string> modelId;
    std::optional<std::string> taskId;
    std::optional<std::string> name;
    std::optional<std::string> toTarget;  // `modelNo` of the step it leads to
    std::optional<std::string> expr;

    HV_RECORD(WorkflowModelTransition, transitionId, modelId, taskId, name, toTarget, expr)
};
