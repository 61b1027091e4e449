#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class TableView;
class TextField;
}  // namespace hv

// "個人聯繫方式" of the song form: the requester's mobile and short numbers, to read only.
class ContactNumbersCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "PersonalNoID";

    ContactNumbersCell();
    const char* kind() const override { return "ContactNumbersCell"; }
    static std::shared_ptr<ContactNumbersCell> personalContactNoCellWithTableView(hv::TableView& table);
    void layoutSubviews() override;

    std::shared_ptr<hv::TextField> phoneNoF, shortNoF;
    std::shared_ptr<hv::View> line1, line2;
};
