#pragma once
#include <map>
#include <memory>
#include <string>

#include "attendance/records/OvertimeRecord.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One overtime record: the pre-reported block, the actually reported block above it
// when there is one, and the record's state.
class OvertimeWorkCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "OvertimeWorkCell";
    static std::shared_ptr<OvertimeWorkCell> overtimeWorkCellWithTableView(hv::TableView& tableView);
    // The state text of a record's code; empty for a code without one.
    static std::string stateText(const std::string& msttNo);

    const char* kind() const override { return "OvertimeWorkCell"; }
    const OvertimeRecord& omsList90Days() const { return omsList90Days_; }
    void setOmsList90Days(OvertimeRecord record);
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> bgTime1, edTime1, wkTimeNum1;
    std::shared_ptr<hv::Label> realStartLbl, realEndLbl, timeNumLbl;
    std::shared_ptr<hv::View> topView;
    hv::LayoutConstraint topSpace{4};
    std::shared_ptr<hv::Label> stateLbl;

    OvertimeWorkCell();

private:
    OvertimeRecord omsList90Days_;
    std::shared_ptr<hv::Label> realCaption_, plannedCaption_;
};
