#pragma once
#include "forms/lists/ApplicationFormEntry.h"

struct CertificateApplyB;

// The certificate form as its list opens it.
class CertificateFormEntry : public ApplicationFormEntry {
public:
    virtual void setOneCerApplyB(const CertificateApplyB& record) = 0;
};
