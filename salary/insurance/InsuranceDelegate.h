#pragma once
#include <string>

#include "platform/ui/IndexPath.h"

// Told when a policy row of an insurance page is tapped.
class InsuranceDelegate {
public:
    virtual ~InsuranceDelegate() = default;
    virtual void pushToAnnounceDetail(const std::string& code, hv::IndexPath path) {}
};
