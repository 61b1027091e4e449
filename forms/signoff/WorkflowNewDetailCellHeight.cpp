/*
 * Works out the height of a history row from its state, its step and the screen width, so that the
 * table knows it before the cell is drawn.
 */
#include "forms/signoff/WorkflowNewDetailCellHeight.h"

#include <algorithm>

#include "forms/signoff/WorkflowTask.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

std::shared_ptr<WorkflowNewDetailCellHeight> WorkflowNewDetailCellHeight::workflowDetailCellHeight() {
    return std::make_shared<WorkflowNewDetailCellHeight>();
}

double WorkflowNewDetailCellHeight::textWidth() { return hv::Screen::mainSize().width - 137; }

void WorkflowNewDetailCellHeight::setTask(std::shared_ptr<WorkflowTask> task) {
    task_ = std::move(task);
    heightOfReason_ = 0;
    if (!task_ || (cellState_ != "3" && cellState_ != "X")) {
        heightOfCell_ = kPlainHeight;
        return;
    }
    hv::Font font = hv::Font::systemFontOfSize(cellState_ == "3" ? 13 : 14);
    double width = textWidth();
    double nameH = hv::TextMetrics::sizeOfText(task_->operateEmpName, font, width).height;
    // 72 is 10 + 21 + 10 + 21 + 10: margin, signer line, gap, time line, margin. A taller name
    // adds what it has over 21, so a name height of 40 gives 91.
    double base = nameH > 21 ? nameH + 51 : 72;
    if (task_->auditMsg.empty()) {
        heightOfCell_ = base;
        return;
    }
    heightOfReason_ = std::max(21.0, hv::TextMetrics::sizeOfText(task_->auditMsg, font, width).height);
    heightOfCell_ = base + heightOfReason_ + 10;
}
