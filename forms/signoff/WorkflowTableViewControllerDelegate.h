#pragma once
#include <string>

// A form that hands over to the sign-off screen: told the form's new status code once
// the process has started and the sign-off screen has closed itself.
class WorkflowTableViewControllerDelegate {
public:
    virtual ~WorkflowTableViewControllerDelegate() = default;
    virtual void updateApplyStatus(const std::string& statusCode) = 0;
};
