/*
 * Hosts the identity table in a plain view and leaves its content, taps and picker state to an
 * IdentityTableSource.
 */
#include "votes/questionnaire/PersonalInfoView.h"

#include "platform/ui/TableView.h"
#include "votes/questionnaire/IdentityTableSource.h"

PersonalInfoView::PersonalInfoView(const hv::Rect& frame) : hv::View(frame) {
    setBackgroundColor(hv::Color{1, 1, 1, 0.8});
    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, frame.width(), frame.height()));
    tableView_->setBackgroundColor(hv::Color::clear());
    tableView_->setScrollEnabled(false);
    addSubview(tableView_);
}

// Use this to build the view: the constructor leaves source_ null, and source() and
// keyboardHidden() dereference it.
std::shared_ptr<PersonalInfoView> PersonalInfoView::initWithFrame(const hv::Rect& frame) {
    auto view = std::make_shared<PersonalInfoView>(frame);
    // Picker rows 48 high, header labels fitted to their text, and the tap after a picker
    // swallowed.
    view->source_ = IdentityTableSource::on(view->tableView_, {48, true, true});
    return view;
}

bool PersonalInfoView::keyboardHidden() const { return source_->keyboardHidden(); }
