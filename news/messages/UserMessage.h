#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One message the server keeps for the logged-in employee.
struct UserMessage : BaseProperties {
    std::optional<long long> userMessageId;
    std::string userNo;
    std::string messageSubject;
    std::string messageIosPath;
    std::string messageAndroidPath;
    std::string messageNoticeEndDate;
    std::string messageNoticeStartDate;  // a server date (ServerDate)
    std::string messageLink;             // "<type>|<id>[|<notice type>]", may be empty
    std::string isPushed;
    std::string isReaded;                // "Y" read, "N" unread

    HV_RECORD_DERIVED(UserMessage, BaseProperties, userMessageId, userNo, messageSubject, messageIosPath,
                      messageAndroidPath, messageNoticeEndDate, messageNoticeStartDate, messageLink, isPushed,
                      isReaded)

    bool isUnread() const { return isReaded == "N"; }
};
