#pragma once
#include "forms/lists/ApplicationFormEntry.h"

struct CardExceptApplyB;

// The card-exception form as its list opens it, on any exception of the list.
class CardExceptFormEntry : public ApplicationFormEntry {
public:
    virtual void setExcptInfo(const CardExceptApplyB& record) = 0;
};
