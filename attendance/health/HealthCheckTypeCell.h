#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// The row naming the health-check type shown; tapping it offers the year's others.
class HealthCheckTypeCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "TypeID";
    static std::shared_ptr<HealthCheckTypeCell> whTypeCellWithTableView(hv::TableView& tableView);

    const char* kind() const override { return "HealthCheckTypeCell"; }
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> TypeLabel;

    HealthCheckTypeCell();
};
