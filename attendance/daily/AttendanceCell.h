/*
 * A table cell for one day, with the fixed height its lists need before any cell is laid out.
 */
#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
struct AttendanceDayEvaluation;

// One day of the attendance lists: attendance, overtime, leave and shift lines.
class AttendanceCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "AttendanceCell";
    static std::shared_ptr<AttendanceCell> AttendanceCellWithTableView(hv::TableView& tableView);
    // Four lines of 29 starting at 4 end at 120, and 4 remain below; change this together with
    // layoutSubviews.
    static double cellRowHeight() { return 124; }

    const char* kind() const override { return "AttendanceCell"; }
    void setAttendanceDayStr(const AttendanceDayEvaluation& day);
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> attendanceLabel, overworkLabel, leaveLabel, workTypeLabel;

    AttendanceCell();
};
