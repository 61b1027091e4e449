#pragma once
#include <string>
#include <vector>

#include "forms/lists/ApplicationFormEntry.h"

struct WomenCareFiling;

// The filing form as its openers give it a filing (none: a new one) and the filing types
// the member already has in progress (none given: a message opened it).
class WomenCareFormEntry : public ApplicationFormEntry {
public:
    virtual void setOneSpeWomenApply(const WomenCareFiling& filing) = 0;
    virtual void setApplySpeTypeArray(const std::vector<std::string>& types) = 0;
};
