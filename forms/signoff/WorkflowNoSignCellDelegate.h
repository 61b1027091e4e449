#pragma once

class WorkflowNoSignCell;
namespace hv {
class TextField;
}

// The host of signer rows. Removing a step is required; the keyboard reports are
// optional and the row calls them only where `answersKeyboardReports` says so.
class WorkflowNoSignCellDelegate {
public:
    virtual ~WorkflowNoSignCellDelegate() = default;
    virtual void deleteBtnClick(WorkflowNoSignCell& row) = 0;
    virtual bool answersKeyboardReports() const { return false; }
    virtual void keyBoardShowWithTextField(hv::TextField&) {}
    virtual void keyBoardHidden() {}
};
