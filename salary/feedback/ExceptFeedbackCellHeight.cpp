/*
 * Measures a report's texts once, when its record is set, and keeps the heights that the table and
 * the cell read later.
 */
#include "salary/feedback/ExceptFeedbackCellHeight.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace {

double feedbackTextHeight(const std::string& text, double width) {
    // At least 21, so that an empty or one-line text still gets a full line.
    return std::max(21.0, hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), width).height);
}

}  // namespace

std::string ExceptFeedbackCellHeight::questText() const {
    return complaint_.targetScope.value_or("") + " - " + complaint_.complainContent.value_or("");
}

bool ExceptFeedbackCellHeight::hasAnswer() const {
    return complaint_.dealResult && !complaint_.dealResult->empty();
}

void ExceptFeedbackCellHeight::setComplaint(ComplaintRecord complaint) {
    complaint_ = std::move(complaint);
    const double width = hv::Screen::mainSize().width;
    heightOfCell = 37;
    heightOfQuest = feedbackTextHeight(questText(), width - 30);
    heightOfCell += heightOfQuest + 8;
    // Cleared first, so that a record without an answer keeps no heights from an earlier one. With
    // both texts 21 high, the cell is 66 without an answer and 140 with one, the box being 66.
    heightOfAnswer = heightOfAnswerView = 0;
    if (hasAnswer()) {
        heightOfAnswer = feedbackTextHeight(*complaint_.dealResult, width - 40);
        heightOfCell += 8 + 29 + heightOfAnswer + 8 + 8;
        heightOfAnswerView = 8 + 29 + heightOfAnswer + 8;
    }
}
