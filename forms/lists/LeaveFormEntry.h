#pragma once
#include <string>
#include <vector>

#include "forms/lists/ApplicationFormEntry.h"

struct LeaveApplication;

// The leave form as the leave list opens it: on a stored application, or new with
// the deputy of the last application pre-filled.
class LeaveFormEntry : public ApplicationFormEntry {
public:
    virtual void setOneLeave(const LeaveApplication& leave) = 0;
    virtual void setAllLeaveInfo(const std::vector<LeaveApplication>& all) = 0;
    virtual void setAgentNo(const std::string& agentNo) = 0;
    virtual void setAgentName(const std::string& agentName) = 0;
};
