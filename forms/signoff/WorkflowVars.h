#pragma once
#include <string>

#include "platform/foundation/Json.h"

struct User;

// The "vars" of the workflow requests: the signer's level, and per process what its
// routing reads from the user and the form. A missing value is left out.
struct WorkflowVars {
    std::string signNo;
    std::string cardExceptType;
    std::string isMoreOrEqual14;

    hv::Json make(const User& user) const;
};
