#pragma once
#include "forms/lists/ApplicationFormEntry.h"

struct CardExceptApplication;

// The card-exception form as its list opens it, on any exception of the list.
class CardExceptFormEntry : public ApplicationFormEntry {
public:
    virtual void setExcptInfo(const CardExceptApplication& record) = 0;
};
