#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"
#include "salary/feedback/ExceptFeedbackCellHeight.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One anomaly report: its date, the report and, once HR has answered, the answer box.
class ExceptFeedbackCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ExceptFeedbackCell";
    static std::shared_ptr<ExceptFeedbackCell> exceptFeedbackCellWithTabelView(hv::TableView& table);

    ExceptFeedbackCell();
    void setExceptHeight(const ExceptFeedbackCellHeight& row);

    std::shared_ptr<hv::Label> dateLabel, questLabel, answerTitleLabel, answerLabel;
    std::shared_ptr<hv::View> answerView;
};
