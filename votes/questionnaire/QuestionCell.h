#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class TableView;
}
class QuestionTableSource;

// Every question of a questionnaire in one row of the answering table: an inner
// table, not scrolling, filled by the question table source.
class QuestionCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "QuestionCell";

    QuestionCell();
    const char* kind() const override { return "QuestionCell"; }
    static std::shared_ptr<QuestionCell> questionCellWithPaperBody(hv::TableView& host);

    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    // The questions, callbacks and typing of the inner table.
    QuestionTableSource& source() const { return *source_; }

private:
    std::shared_ptr<hv::TableView> tableView_;
    std::shared_ptr<QuestionTableSource> source_;
};
