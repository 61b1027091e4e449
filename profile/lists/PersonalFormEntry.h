#pragma once
#include "forms/lists/ApplicationFormEntry.h"

struct PersonalInfoApply;

// A change form as the list, the type menu and the message centre open it: with a
// stored application, or with none for a new one.
class PersonalFormEntry : public ApplicationFormEntry {
public:
    virtual void setOnePersonalInfo(const PersonalInfoApply& apply) = 0;
};
