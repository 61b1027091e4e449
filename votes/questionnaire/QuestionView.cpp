/*
 * Hosts the questions' inner table in a translucent view. The table does not scroll, so content
 * beyond its height stays out of reach until grow() enlarges both together.
 */
#include "votes/questionnaire/QuestionView.h"

#include "platform/ui/TableView.h"
#include "votes/questionnaire/QuestionTableSource.h"

QuestionView::QuestionView(const hv::Rect& frame) : hv::View(frame) {
    setBackgroundColor(hv::Color{1, 1, 1, 0.8});
    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, frame.width(), frame.height()));
    tableView_->setBackgroundColor(hv::Color::clear());
    tableView_->setScrollEnabled(false);
    addSubview(tableView_);
}

// Build views here: the constructor alone leaves source_ null, and source() and keyBoardHidden()
// dereference it.
std::shared_ptr<QuestionView> QuestionView::initWithFrame(const hv::Rect& frame) {
    auto view = std::make_shared<QuestionView>(frame);
    view->source_ = QuestionTableSource::on(view->tableView_);
    view->source_->setSwallowsTapAfterEditing(true);
    return view;
}

bool QuestionView::keyBoardHidden() const { return source_->keyBoardHidden(); }

void QuestionView::grow(double by) {
    hv::Rect grown = frame();
    grown.size.height += by;
    setFrame(grown);
    tableView_->setFrame(hv::Rect(0, 0, grown.width(), grown.height()));
}
