#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// A complaint or report filed with the union, with the union's handling of it. The
// complaint screens, the pay-anomaly feedback and the canteen's food complaints share
// it; each sets the fields it files. Fields left unset stay absent and are not sent.
struct ComplaintRecord {
    using Text = std::optional<std::string>;
    std::optional<long long> complaintRecId;
    // The fields the pay-anomaly feedback files come first, in the order its body has
    // always had.
    Text target;
    Text complainType;  // "A" complaint, "B" report, "C" pay-anomaly feedback
    Text isRealName;    // "Y" listed as anonymous, anything else as named
    Text targetType;    // code of QD_COMPLAINT_REC / TARGET_TYPE
    Text status;        // "0" open, "1" submitted, "2" accepted, "4" closed, "X" rejected
    Text targetScope;   // the scope's text, not its code
    Text complainContent, dealResult, createDate;
    Text formNo, targetScopeDesc, affixGroupNo, statusDesc, isEnable, creater, empName, ownerDept, modifyUser,
        modifyDate;

    HV_RECORD(ComplaintRecord, complaintRecId, target, complainType, isRealName, targetType, status, targetScope,
              complainContent, dealResult, createDate, formNo, targetScopeDesc, affixGroupNo, statusDesc, isEnable,
              creater, empName, ownerDept, modifyUser, modifyDate)
};
