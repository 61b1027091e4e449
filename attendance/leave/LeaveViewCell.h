/*
 * Declares a reusable cell that keeps its leave record together with the texts and labels derived
 * from it.
 */
#pragma once
#include <memory>
#include <string>

#include "attendance/records/LeaveRecord.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One leave: its period, its length and type, and its reason.
class LeaveViewCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "LeaveViewCell";
    static std::shared_ptr<LeaveViewCell> LeaveViewCellWithTableView(hv::TableView& tableView);

    const char* kind() const override { return "LeaveViewCell"; }
    const LeaveRecord& lavDetails() const { return lavDetails_; }
    // The way to change the record: it refreshes the strings and the labels together.
    void setLavDetails(LeaveRecord record);
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> leavetimeLabel, leaveDaysLabel, leaveReasonLabel;
    // Copies taken in setLavDetails; changing one later does not alter its label.
    std::string leaveStartStr, leaveEndStr, leaveDays, leaveReason, leaveStates;

    LeaveViewCell();

private:
    LeaveRecord lavDetails_;
};
