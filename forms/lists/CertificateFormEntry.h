#pragma once
#include "forms/lists/ApplicationFormEntry.h"

struct CertificateApplication;

// The certificate form as its list opens it.
class CertificateFormEntry : public ApplicationFormEntry {
public:
    virtual void setOneCerApplyB(const CertificateApplication& record) = 0;
};
