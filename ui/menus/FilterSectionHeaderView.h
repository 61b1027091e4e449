#pragma once
#include <string>

#include "platform/ui/View.h"

// Base of custom section headers of the filter panel; subclasses must override
// setSectionHeaderTitle (the base throws std::logic_error).
class FilterSectionHeaderView : public hv::View {
public:
    using hv::View::View;
    const char* kind() const override { return "FilterSectionHeaderView"; }
    virtual void setSectionHeaderTitle(const std::string& title);
};
