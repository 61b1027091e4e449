/*
 * Carries one step of a started process together with its nested links and actors. Most values
 * stay as text, status codes and times included, so a reader compares strings and must allow for
 * empty ones. The field list at the end hands the members to the record macro by name.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "forms/signoff/WorkflowModelTransition.h"
#include "forms/signoff/WorkflowTaskActor.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// One executed step of a started process, as the history shows it.
struct WorkflowTask {
    std::string taskId;
    std::string orderId;
    // Optional, so a missing order is not mistaken for step 0.
    std::optional<std::int32_t> taskOrder;
    std::string modelType;
    std::string taskName;
    std::string displayName;
    std::string taskAuthorizer;
    std::string notifyTask;
    std::string taskStatus;  // "1" not come to, "2" waiting, "3" finished
    std::string status;
    std::string performType;
    std::string signResult;  // "Y" passed, "N" rejected, empty undecided
    std::string auditMsg;
    std::string turnMsg;
    std::string auditAffixFile;
    std::string snapshot;
    std::string operateEmp;
    std::string operateEmpName;
    std::string operateEmpSignature;
    std::string taskForm;
    std::string taskLevel;
    std::string taskContext;
    std::string operateIp;
    std::string createTime;
    std::string finishTime;  // a server date
    std::string form;
    std::string layout;
    std::string opMsg;
    std::string taskType;
    std::string isEnable;
    std::string creater;
    // Kept as raw JSON, so its type has to be checked before it is read as text or number.
    hv::Json createDate;
    std::string ownerDept;
    std::string modifyUser;
    hv::Json modifyDate;
    // Can be empty, so test it before taking the first element; the same goes for the actors.
    std::vector<WorkflowModelTransition> transitiones;  // at most the first link
    std::vector<WorkflowTaskActor> actors;              // at most the first actor

    // The macro takes the member names as they are spelled, transitiones and creater included, so
    // renaming a member means changing it here too.
    HV_RECORD(WorkflowTask, taskId, orderId, taskOrder, modelType, taskName, displayName, taskAuthorizer, notifyTask,
              taskStatus, status, performType, signResult, auditMsg, turnMsg, auditAffixFile, snapshot, operateEmp,
              operateEmpName, operateEmpSignature, taskForm, taskLevel, taskContext, operateIp, createTime,
              finishTime, form, layout, opMsg, taskType, isEnable, creater, createDate, ownerDept, modifyUser,
              modifyDate, transitiones, actors)
};
