#pragma once
#include <memory>

#include "forms/lists/ApplicationRowCell.h"

struct ComplaintRecord;
namespace hv {
class TableView;
}

// A row of the complaint records: form number, filer, how and what was filed, state,
// and the party complained about (the last line, which wraps).
class ComplaintRecordCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "personTDRecord";

    ComplaintRecordCell();
    // A free cell of the table, else a new one.
    static std::shared_ptr<ComplaintRecordCell> cellWithTableView(hv::TableView& table);
    // The row's height: the party's text as wrapped on this screen, plus the other lines.
    static double heightFor(const ComplaintRecord& record);

    void setComplaintRec(const ComplaintRecord& record);
    void layoutSubviews() override;

    const std::shared_ptr<hv::Label>& recordNo() const { return value(0); }
    const std::shared_ptr<hv::Label>& creater() const { return value(1); }
    const std::shared_ptr<hv::Label>& kindLabel() const { return value(2); }
    const std::shared_ptr<hv::Label>& recordStatus() const { return value(3); }
    const std::shared_ptr<hv::Label>& appealedObject() const { return value(4); }
};
