#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// The single row a list shows while it has no records; the host sets the text of
// `noDataStrLabel` every time it hands the cell out.
class NoDataCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "NoDataCell";

    // A reusable "NoDataCell" of the table, else a new one from the nib of that name.
    static std::shared_ptr<NoDataCell> noDataCellWithTableView(hv::TableView& tableView);
    // What the nib "NoDataCell" makes.
    static std::shared_ptr<NoDataCell> fromNib();

    const char* kind() const override { return "NoDataCell"; }
    const std::shared_ptr<hv::Label>& noDataStrLabel() const { return noDataStrLabel_; }
    void layoutSubviews() override;

    NoDataCell();

private:
    std::shared_ptr<hv::Label> noDataStrLabel_;
};
