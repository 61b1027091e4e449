/*
 * Stacks the visible rows by their frames' heights and sizes the scroll content to fit.
 */
#include "ui/forms/RowStack.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {
constexpr double kStackTop = 8, kStackGap = 4, kStackTail = 60;
}  // namespace

RowStack::RowStack(std::shared_ptr<hv::ScrollView> scroll) : scroll_(std::move(scroll)) {}

void RowStack::add(const std::shared_ptr<hv::View>& row) {
    rows_.push_back(row);
    scroll_->addSubview(row);
}

void RowStack::layout() {
    double y = kStackTop;
    for (const auto& row : rows_) {
        if (row->isHidden()) continue;
        auto frame = row->frame();
        frame.origin.y = y;
        row->setFrame(frame);
        // Visible rows 40 and 30 high land at 8 and 52; y ends at 86 and the content is 146 high.
        y += frame.height() + kStackGap;
    }
    scroll_->setContentSize({hv::Screen::mainSize().width, y + kStackTail});
}
