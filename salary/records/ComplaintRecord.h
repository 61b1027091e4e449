#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// A complaint record; the pay-anomaly feedback files one per report. Fields left
// unset stay absent and are not sent.
struct ComplaintRecord {
    using Text = std::optional<std::string>;
    Text complaintRecId, target, complainType, isRealName, targetType, status, targetScope, complainContent,
        dealResult, createDate, empNo, empName;

    HV_RECORD(ComplaintRecord, complaintRecId, target, complainType, isRealName, targetType, status, targetScope,
              complainContent, dealResult, createDate, empNo, empName)
};
