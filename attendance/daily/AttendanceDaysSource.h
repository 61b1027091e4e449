#pragma once
#include <memory>
#include <vector>

#include "attendance/records/AttendanceDayEvaluation.h"
#include "platform/ui/TableView.h"
#include "ui/lists/RecordList.h"

// The days of an attendance list in a table, one section each (or one empty-list
// row), shared by the week/month list and the range view. The rows are a record list
// the screen's answer is handed to; the section heights are this pane's own.
class AttendanceDaysSource : public hv::TableViewDelegate {
public:
    static constexpr const char* kEmptyText = "暫無考勤記錄！";

    // Takes over `table`.
    static std::shared_ptr<AttendanceDaysSource> attach(const std::shared_ptr<hv::TableView>& table);

    const std::vector<AttendanceDayEvaluation>& results() const { return list_->rows(); }
    void setResults(std::vector<AttendanceDayEvaluation> results) { list_->setRows(std::move(results)); }

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 30; }
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t) override { return 0.1; }

private:
    std::shared_ptr<RecordList<AttendanceDayEvaluation>> list_;
};
