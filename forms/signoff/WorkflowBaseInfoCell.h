#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// The header row of the sign-off screen: form type, form number and state.
class WorkflowBaseInfoCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "WorkflowBaseInfoCell";
    static constexpr double kHeight = 98;

    WorkflowBaseInfoCell();
    static std::shared_ptr<WorkflowBaseInfoCell> workflowBaseInfoCellWithTableView(hv::TableView& table);

    // The title of a form-type code; empty for a code it does not know.
    static std::string formTypeTitle(const std::string& whichPage);
    // Fills the three labels (an unknown form type leaves the laid-out title).
    void fill(const std::string& whichPage, const std::string& formNo, const std::string& formState);

    const std::shared_ptr<hv::Label>& formTypeLabel() const { return formTypeLabel_; }
    const std::shared_ptr<hv::Label>& formIDLabel() const { return formIDLabel_; }
    const std::shared_ptr<hv::Label>& formStateLabel() const { return formStateLabel_; }

private:
    std::shared_ptr<hv::Label> formTypeLabel_, formIDLabel_, formStateLabel_;
};
