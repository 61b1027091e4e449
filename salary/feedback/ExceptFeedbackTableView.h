/*
 * Declares the report list, which owns its rows and answers the table's questions about them
 * itself. Rows arrive already measured through setComplaintArray, and heights and cells are served
 * from them.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "salary/feedback/ExceptFeedbackCellHeight.h"

// The month's anomaly reports under the payslip sheet; its own data source and
// delegate, rows not selectable.
class ExceptFeedbackTableView : public hv::TableView, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kTitle = "當月薪資異常反饋記錄";
    static std::shared_ptr<ExceptFeedbackTableView> exceptFeedbackTableView(hv::Rect frame);

    // Only sets the frame; the data source, the delegate and the switched-off scrolling come from
    // the factory, so create the table there.
    explicit ExceptFeedbackTableView(hv::Rect frame) : hv::TableView(frame) {}
    const char* kind() const override { return "ExceptFeedbackTableView"; }

    void setComplaintArray(std::vector<ExceptFeedbackCellHeight> rows);
    const std::vector<ExceptFeedbackCellHeight>& complaintArray() const { return complaintArray_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return complaintArray_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    // Must equal the height of the view that viewForHeaderInSection builds, whose lower line is
    // placed for 40.
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 40; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t) override;

private:
    // Each element holds a record together with its heights, so the two cannot get out of step.
    std::vector<ExceptFeedbackCellHeight> complaintArray_;
};
