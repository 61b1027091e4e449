#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
class WorkflowNewDetailCellHeight;

// One step of a sign-off history, drawn on a time line: a state dot, the signer and
// the step's name, the decision and, for finished or rejected steps, time and opinion.
class WorkflowNewDetailCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "WorkflowNewDetailCell";

    WorkflowNewDetailCell();
    static std::shared_ptr<WorkflowNewDetailCell> WorkflowNewDetailCellWithTableView(hv::TableView& table);

    // Fills the row from its model; everything an earlier step put in is replaced.
    void setCellHeight(std::shared_ptr<WorkflowNewDetailCellHeight> cellHeight);
    const std::shared_ptr<WorkflowNewDetailCellHeight>& cellHeight() const { return cellHeight_; }

    // The server's finish time as "yyyy-MM-dd HH:mm:ss"; empty when it does not read.
    static std::string timeText(const std::string& finishTime);

    const std::shared_ptr<hv::ImageView>& stateImgView() const { return stateImgView_; }
    const std::shared_ptr<hv::Label>& signPeoLabel() const { return signPeoLabel_; }
    const std::shared_ptr<hv::Label>& signPeoTitleLabel() const { return signPeoTitleLabel_; }
    const std::shared_ptr<hv::Label>& stateLabel() const { return stateLabel_; }
    // The time and opinion lines of the current step (value labels; null when not shown).
    const std::shared_ptr<hv::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<hv::Label>& reasonLabel() const { return reasonLabel_; }

private:
    void clearLines();
    std::shared_ptr<hv::Label> addLine(double y, double height, const std::string& caption, const std::string& value);

    std::shared_ptr<WorkflowNewDetailCellHeight> cellHeight_;
    std::shared_ptr<hv::ImageView> stateImgView_;
    std::shared_ptr<hv::Label> signPeoLabel_, signPeoTitleLabel_, stateLabel_;
    std::shared_ptr<hv::Label> timeLabel_, reasonLabel_;
    std::vector<std::shared_ptr<hv::View>> lines_;
};
