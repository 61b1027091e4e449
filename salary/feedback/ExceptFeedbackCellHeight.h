#pragma once
#include "core/records/ComplaintRecord.h"

// The layout of one anomaly report row, computed when its record is set.
class ExceptFeedbackCellHeight {
public:
    void setComplaint(ComplaintRecord complaint);
    const ComplaintRecord& complaint() const { return complaint_; }
    // "%@ - %@" of the pay item and the description.
    std::string questText() const;
    bool hasAnswer() const;

    double heightOfCell = 0, heightOfQuest = 0, heightOfAnswer = 0, heightOfAnswerView = 0;

private:
    ComplaintRecord complaint_;
};
