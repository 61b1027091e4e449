#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TableViewCell.h"
#include "ui/bars/ProgressBarModel.h"
#include "ui/lists/RecordList.h"
#include "union/succour/SuccourRow.h"

namespace hv {
class Label;
class TableView;
class View;
}  // namespace hv
class StageProgressBar;

// One aid record: applicant, date, helped employee, amount, the reason for kinds "1"
// and "3", the rejection reason of a rejected record, and the handling as a step bar.
class SuccourRecordCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "DiffHelpingCell";

    SuccourRecordCell();
    static std::shared_ptr<SuccourRecordCell> cellWithTableView(hv::TableView& table);
    const char* kind() const override { return "DiffHelpingCell"; }

    // Shows the row's record; what an earlier record built on this cell goes first.
    void setRow(const SuccourRow& row);
    // How a list of aid rows makes its rows from records, and shows and sizes them.
    static void describeRows(RecordList<SuccourApplication, SuccourRow>& list);
    // The handling steps of a record: four for kinds "1" and "2", five for the others.
    static std::vector<ProgressBarModel> progressSteps(const SuccourApplication& record);

    const std::shared_ptr<hv::Label>& applicantLabel() const { return applicant_; }
    const std::shared_ptr<hv::Label>& dateLabel() const { return date_; }
    const std::shared_ptr<hv::Label>& helpedLabel() const { return helped_; }
    const std::shared_ptr<hv::Label>& moneyLabel() const { return money_; }
    const std::shared_ptr<hv::Label>& rejectTitleLabel() const { return rejectTitle_; }
    const std::shared_ptr<hv::Label>& rejectReasonLabel() const { return rejectReason_; }
    // The description text of kinds "1" and "3" (null for the others).
    std::shared_ptr<hv::Label> descriptionLabel() const;
    std::shared_ptr<StageProgressBar> progressBar() const;

private:
    std::shared_ptr<hv::Label> addLine(const char* caption, double y);

    std::shared_ptr<hv::Label> applicant_, date_, helped_, money_, rejectTitle_, rejectReason_;
    // The views built for the current record.
    std::vector<std::shared_ptr<hv::View>> built_;
    std::weak_ptr<hv::Label> description_;
    std::weak_ptr<StageProgressBar> bar_;
};
