#pragma once
#include <vector>

#include "attendance/records/AttendanceDayEvaluation.h"
#include "platform/ui/TableView.h"

// The sections of an attendance list, one per day (or one empty-list row), shared by
// the week/month list and the range view.
class AttendanceDaysSource : public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kEmptyText = "暫無考勤記錄！";

    std::vector<AttendanceDayEvaluation> results;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 30; }
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t) override { return 0.1; }
};
