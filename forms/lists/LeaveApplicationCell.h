#pragma once
#include <memory>

#include "forms/lists/ApplicationRowCell.h"

struct LeaveApplication;

// A row of the leave list.
class LeaveApplicationCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "allHandleCell";
    static constexpr double kHeight = 181;

    LeaveApplicationCell();
    // A free cell of the table, else a new one.
    static std::shared_ptr<LeaveApplicationCell> cellWithTableView(hv::TableView& table);

    // Fills the row and writes the status text into the record's
    // `leaveApplyStatusDesc` (with the reason of a rejection, which the row omits).
    void fill(LeaveApplication& leave);

    const std::shared_ptr<hv::Label>& formNum() const { return value(0); }
    const std::shared_ptr<hv::Label>& creatPeo() const { return value(1); }
    const std::shared_ptr<hv::Label>& startDate() const { return value(2); }
    const std::shared_ptr<hv::Label>& endDate() const { return value(3); }
    const std::shared_ptr<hv::Label>& leaveType() const { return value(4); }
    const std::shared_ptr<hv::Label>& formState() const { return value(5); }
};
