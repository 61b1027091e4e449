/*
 * Answers a grid view's questions from rows kept in memory and passes taps on to named actions.
 * Records and action names are pushed in step, so one row index serves both; the colours have
 * their own lists, which may be shorter. Indexes outside the stored data give an empty text, zero
 * width, no colour or no action. The grid reads its cells' content when it first enters a
 * superview, so rows, colours and widths belong in place before that.
 */
#include "ui/forms/TextGridBuilder.h"

#include "platform/ui/Button.h"

bool TextGridViewActionTarget::perform(const std::string& name, hv::Button& cell) const {
    auto it = actions_.find(name);
    if (it == actions_.end()) return false;
    it->second(cell);
    return true;
}

std::shared_ptr<TextGridView> TextGridBuilder::formView() {
    if (auto view = formView_.lock()) return view;
    auto view = hv::View::make<TextGridView>();
    // shared_from_this throws unless a shared_ptr owns the builder, as `create` arranges.
    view->setDataSource(shared_from_this());
    view->setDelegate(weak_from_this());
    formView_ = view;
    return view;
}

void TextGridBuilder::addRecord(std::vector<std::string> texts) {
    // One "no_action" per text, counted before `texts` is moved away.
    std::vector<std::string> none(texts.size(), kNoAction);
    addRecord(std::move(texts), std::move(none));
}

void TextGridBuilder::addRecord(std::vector<std::string> texts, std::vector<std::string> selNames) {
    records_.push_back(std::move(texts));
    actions_.push_back(std::move(selNames));
}

void TextGridBuilder::setTextColor(std::optional<hv::Color> textColor, std::optional<hv::Color> backgroundColor,
                                          long) {
    if (!colorsStarted_) {
        // The first pair also colours the title row.
        colorsStarted_ = true;
        // After a call with A and one with B the list reads A, A, B: rows 0 and 1 in A, row 2 in
        // B.
        textColors_.push_back(textColor);
        bgColors_.push_back(backgroundColor);
    }
    textColors_.push_back(textColor);
    bgColors_.push_back(backgroundColor);
}

std::shared_ptr<TextGridView> TextGridBuilder::startCreatWithWidths(std::vector<double> widths,
                                                                         hv::Point startPoint) {
    widths_ = std::move(widths);
    auto view = formView();
    hv::Rect f = view->frame();
    // The point is added to the current origin, so a second call moves the view again.
    view->setFrame(hv::Rect(f.x() + startPoint.x, f.y() + startPoint.y, f.width(), f.height()));
    return view;
}

std::string TextGridBuilder::valueAtcolumn(long column, long row) {
    // Reads the live button, not `records_`, so before the cells are built the answer is empty.
    auto view = formView_.lock();
    auto cell = view ? view->itemAtColumn(column, row) : nullptr;
    return cell ? cell->titleForState(hv::ControlState::Normal).value_or("") : std::string();
}

long TextGridBuilder::formViewColumnsInRow(TextGridView&) {
    // The first record sets the column count for the whole grid: a longer row's extra texts get no
    // cell, a shorter row's missing ones are empty cells.
    return records_.empty() ? 0 : static_cast<long>(records_.front().size());
}

double TextGridBuilder::formViewWidthForColumn(TextGridView&, long column) {
    return column >= 0 && static_cast<std::size_t>(column) < widths_.size() ? widths_[column] : 0;
}

std::string TextGridBuilder::formViewTextForColumn(TextGridView&, long column, long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= records_.size()) return {};
    const auto& record = records_[row];
    return column >= 0 && static_cast<std::size_t>(column) < record.size() ? record[column] : std::string();
}

std::optional<hv::Color> TextGridBuilder::formViewColorOfColumn(TextGridView&, long, long row) {
    return row >= 0 && static_cast<std::size_t>(row) < bgColors_.size() ? bgColors_[row] : std::nullopt;
}

std::optional<hv::Color> TextGridBuilder::formViewContentColorOfColumn(TextGridView&, long, long row) {
    return row >= 0 && static_cast<std::size_t>(row) < textColors_.size() ? textColors_[row] : std::nullopt;
}

const std::string* TextGridBuilder::actionAt(long column, long row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= actions_.size()) return nullptr;
    const auto& names = actions_[row];
    return column >= 0 && static_cast<std::size_t>(column) < names.size() ? &names[column] : nullptr;
}

bool TextGridBuilder::formViewAddActionForColumn(TextGridView&, long column, long row) {
    const std::string* name = actionAt(column, row);
    return name && *name != kNoAction;
}

void TextGridBuilder::formViewDidSelectColumn(TextGridView& view, long column, long row) {
    const std::string* name = actionAt(column, row);
    // `target_` is looked up at the tap, so it may be set after the cells are built; until then a
    // tap does nothing.
    if (!name || *name == kNoAction || !target_) return;
    if (auto cell = view.itemAtColumn(column, row)) target_->perform(*name, *cell);
}
