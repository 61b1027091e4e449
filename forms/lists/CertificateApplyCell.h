#pragma once
#include <memory>

#include "forms/lists/ApplicationRowCell.h"

struct CertificateApplication;

// A row of the certificate list.
class CertificateApplyCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "CertificateCell";
    static constexpr double kHeight = 154;

    CertificateApplyCell();
    static std::shared_ptr<CertificateApplyCell> certificateApply();
    // A free cell of the table, else a new one.
    static std::shared_ptr<CertificateApplyCell> cellWithTableView(hv::TableView& table);

    // Fills the row and writes the status text into `cerApplyStatusDesc`, which the
    // certificate form reads (a rejection with its reason when one was given).
    void fill(CertificateApplication& certificate);

    const std::shared_ptr<hv::Label>& formNo() const { return value(0); }
    const std::shared_ptr<hv::Label>& creater() const { return value(1); }
    const std::shared_ptr<hv::Label>& applyDate() const { return value(2); }
    const std::shared_ptr<hv::Label>& certificateType() const { return value(3); }
    const std::shared_ptr<hv::Label>& formState() const { return value(4); }
};
