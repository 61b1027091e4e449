#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// One extra question an activity asks at sign-up: free text, or ("B") one of its
// choices, each choice's "requestValue" being what is shown and sent.
struct ActivityQuestion {
    std::string activityRequestId;  // sent back with the answer
    std::optional<long long> activityInfoId;
    std::string requestName;
    std::string requestType;  // "B": chosen from the list; anything else: typed
    hv::Json activityReqValList;
    std::string isEnable, creater, createDate, ownerDept, modifyUser, modifyDate;

    HV_RECORD(ActivityQuestion, activityRequestId, activityInfoId, requestName, requestType, activityReqValList,
              isEnable, creater, createDate, ownerDept, modifyUser, modifyDate)

    bool byChoice() const { return requestType == "B"; }
};
