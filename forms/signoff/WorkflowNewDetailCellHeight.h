#pragma once
#include <memory>
#include <string>

struct WorkflowTask;

// The row model of one sign-off history row: the step, its row state and the heights
// measured once when the step is attached.
class WorkflowNewDetailCellHeight {
public:
    static std::shared_ptr<WorkflowNewDetailCellHeight> workflowDetailCellHeight();

    // Stores the state only; set it before the task, and set the task again after a change.
    void setCellState(std::string state) { cellState_ = std::move(state); }
    const std::string& cellState() const { return cellState_; }
    // Stores the step and measures the row for the current state.
    void setTask(std::shared_ptr<WorkflowTask> task);
    const std::shared_ptr<WorkflowTask>& task() const { return task_; }

    double heightOfCell() const { return heightOfCell_; }
    double heightOfReason() const { return heightOfReason_; }

    // The width the name, time and opinion texts get on the main screen.
    static double textWidth();
    static constexpr double kPlainHeight = 41;

private:
    std::shared_ptr<WorkflowTask> task_;
    std::string cellState_;
    double heightOfCell_ = 0;
    double heightOfReason_ = 0;
};
