#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
class PayItemAmountHeight;
struct AttendanceRecord;
struct EcardPosRecord;
struct LeaveRecord;
struct OvertimeRecord;

// One row of the payslip item details; each setter fills the labels from its record.
class SalaryFineCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "SalaryFineCell";
    static std::shared_ptr<SalaryFineCell> salaryFineCellWithTableView(hv::TableView& table);

    SalaryFineCell();

    // Set before `setAttendanceRecords`, which words the amount by it.
    int type = 0;

    void setWarePlusHeight(const PayItemAmountHeight& row);
    void setOmsList90Days(const OvertimeRecord& record);
    void setLavDetail(const LeaveRecord& record);
    void setAttendanceRecords(const AttendanceRecord& record);
    void dormitoryWithTitle(const std::string& title, float price);
    void setEcardPos(const EcardPosRecord& record);

    std::shared_ptr<hv::Label> categoryNameLabel, plusAmountLabel, plusItemsLabel;

private:
    void resetFonts();
    void setOneLine(const std::string& name, const std::string& amount);
};
