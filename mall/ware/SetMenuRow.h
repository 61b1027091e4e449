#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
struct WaresSetDetail;

// One item of a ware's set menu: its name, "¥price" and quantity with its unit.
class SetMenuRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "SetCell";
    static constexpr double kHeight = 44;

    SetMenuRow();
    static std::shared_ptr<SetMenuRow> setMenuRowWithTableView(hv::TableView& table);
    void loadData(const WaresSetDetail& detail);

    const std::shared_ptr<hv::Label>& setDetailsNameLabel() const { return setDetailsNameLabel_; }
    const std::shared_ptr<hv::Label>& waresPriceLabel() const { return waresPriceLabel_; }
    const std::shared_ptr<hv::Label>& quantityLabel() const { return quantityLabel_; }

private:
    std::shared_ptr<hv::Label> setDetailsNameLabel_, waresPriceLabel_, quantityLabel_;
};
