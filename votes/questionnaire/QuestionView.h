#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class TableView;
}
class QuestionTableSource;

// Every question of a questionnaire as one view of the scroll-view answering screen:
// the inner table of the question widgets, where the tap right after typing only
// closes the keyboard, and whose Other text rows ask the screen for room.
class QuestionView : public hv::View {
public:
    static std::shared_ptr<QuestionView> initWithFrame(const hv::Rect& frame);
    explicit QuestionView(const hv::Rect& frame);
    const char* kind() const override { return "QuestionView"; }

    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    QuestionTableSource& source() const { return *source_; }
    bool keyBoardHidden() const;
    void viewWillTap() { endEditing(true); }
    // Taller (or shorter) by `by`, with the inner table.
    void grow(double by);

private:
    std::shared_ptr<hv::TableView> tableView_;
    std::shared_ptr<QuestionTableSource> source_;
};
