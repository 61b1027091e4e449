#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// The salary contacts: whom to call about pay, with their numbers.
class SalaryContactUsCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "SalaryContactUsCell";
    static std::shared_ptr<SalaryContactUsCell> salaryContactUsCellWithTableView(hv::TableView& table);

    SalaryContactUsCell();
    std::shared_ptr<hv::Label> contactsLabel;
};
