#pragma once
#include <optional>
#include <string>
#include <vector>

#include "forms/signoff/WorkflowModelActor.h"
#include "forms/signoff/WorkflowModelTransition.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// One step of a process model. The phone reads `modelNo`, `modelName`, `signerScope`,
// `allowEmpty`, `modelType`, the first transition and the signers; everything else it
// carries back to the server as it came.
struct WorkflowModel {
    std::optional<std::string> modelId;
    std::optional<std::string> formId;
    hv::Json modelOrder;  // numbers kept exactly as sent
    hv::Json taskLevel;
    std::optional<std::string> modelNo;
    std::optional<std::string> modelName;
    std::optional<std::string> signerScope;  // "0" fixed, "3" picked, "1"/"2" by employee number
    std::optional<std::string> allowEmpty;   // "N": the step cannot be removed
    std::optional<std::string> signActorType;
    std::optional<std::string> performType;
    std::optional<std::string> layout;
    std::optional<std::string> modelType;
    std::optional<std::string> autoExecute;
    std::optional<std::string> isEnable;
    std::optional<std::string> creater;
    hv::Json createDate;
    std::optional<std::string> ownerDept;
    std::optional<std::string> modifyUser;
    hv::Json modifyDate;
    std::optional<std::string> modelForm;
    std::optional<std::vector<WorkflowModelTransition>> transitiones;
    std::optional<std::vector<WorkflowModelActor>> signActores;

    HV_RECORD(WorkflowModel, modelId, formId, modelOrder, taskLevel, modelNo, modelName, signerScope, allowEmpty,
              signActorType, performType, layout, modelType, autoExecute, isEnable, creater, createDate, ownerDept,
              modifyUser, modifyDate, modelForm, transitiones, signActores)

    // Not sent: the number of the latest employee-number look-up asked for this step,
    // so that an answer to an earlier number does not win over it.
    unsigned signerLookup = 0;

    static constexpr const char* kTaskModel = "TaskModel";
    static constexpr const char* kCustomModel = "CustomModel";
    // The two step kinds that need a signer (exact comparison).
    static bool isSigningType(const std::optional<std::string>& type) {
        return type && (*type == kTaskModel || *type == kCustomModel);
    }
    bool isSigning() const { return isSigningType(modelType); }

    const std::string& text(const std::optional<std::string>& field) const {
        static const std::string empty;
        return field ? *field : empty;
    }
    // Where the first link leads; nothing without a link or target.
    std::optional<std::string> nextModelNo() const {
        if (!transitiones || transitiones->empty()) return std::nullopt;
        return transitiones->front().toTarget;
    }
    const WorkflowModelActor* firstActor() const {
        return signActores && !signActores->empty() ? &signActores->front() : nullptr;
    }
    std::size_t actorCount() const { return signActores ? signActores->size() : 0; }
    // The step's signers become this one signer.
    void settleSigner(WorkflowModelActor actor) { signActores = std::vector<WorkflowModelActor>{std::move(actor)}; }
};
