/*
 * Shows each filter section as one table row holding its button grid, and slides a second table
 * over the panel when a section needs a value picked from a list. The panel is data source and
 * delegate of both tables, so its callbacks compare the table's address to tell which one is
 * asking. Taps reach it from the grids as notifications: one is passed on to the delegate, the
 * other opens the pick list. The picked text goes back through selectingModel_ to the grid that
 * asked. Grids are kept in each section's cachedView, so a selection outlives the table cell
 * showing it.
 */
#include "ui/menus/FilterPanel.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/menus/FilterSectionCell.h"
#include "ui/menus/FilterSection.h"
#include "ui/menus/FilterSectionHeaderView.h"

using hv::Rect;

namespace {
const char* kSectionCell = "filterdatacell";
const char* kPickCell = "popfilterdatacell";
}  // namespace

FilterPanel::FilterPanel(Rect frame) : hv::View(frame) {}

// The tables and the notification center take a shared_ptr to the panel, which a constructor
// cannot supply, so the wiring is done here once the panel exists.
std::shared_ptr<FilterPanel> FilterPanel::initWithFrame(Rect frame) {
    auto panel = hv::View::make<FilterPanel>(frame);
    auto table = std::make_shared<hv::TableView>(Rect(0, 0, frame.width(), frame.height()));
    table->setSeparatorStyle(hv::TableView::SeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setShowsHorizontalScrollIndicator(false);
    table->setTableFooterView(std::make_shared<hv::View>());
    table->setDataSource(std::static_pointer_cast<hv::TableViewDataSource>(panel));
    table->setDelegate(std::static_pointer_cast<hv::TableViewDelegate>(panel));
    panel->tableView_ = table;
    panel->addSubview(table);
    // The handlers capture a raw pointer because a shared_ptr stored in them would keep the panel
    // alive, and the destructor that removes the observers would not run.
    FilterPanel* p = panel.get();
    auto& center = hv::NotificationCenter::defaultCenter();
    panel->observers_.push_back(center.addObserver(
        FilterSectionCell::kPickItem, hv::guarded(p, [p](const hv::Notification& n) { p->showPickerView(n); }), panel));
    panel->observers_.push_back(
        center.addObserver(FilterSectionCell::kButtonClicked,
                           hv::guarded(p, [p](const hv::Notification& n) { p->filterButtonClicked(n); }), panel));
    return panel;
}

FilterPanel::~FilterPanel() {
    for (auto token : observers_) hv::NotificationCenter::defaultCenter().removeObserver(token);
}

void FilterPanel::layoutSubviews() {
    // The sections table is held to the panel's four edges.
    tableView_->setFrame(Rect(0, 0, frame().width(), frame().height()));
}

// Each tag must equal the section's index, since a pick notification carries just the tag and
// showPickerView indexes filterModels_ with it. A section given to two panels would keep the tag
// from the later call.
void FilterPanel::setFilterModels(std::vector<std::shared_ptr<FilterSection>> models) {
    for (std::size_t i = 0; i < models.size(); ++i) models[i]->tag = static_cast<long>(i);
    filterModels_ = std::move(models);
    tableView_->reloadData();
}

const std::shared_ptr<FilterSection>* FilterPanel::model(std::size_t section) const {
    return section < filterModels_.size() ? &filterModels_[section] : nullptr;
}

std::size_t FilterPanel::numberOfSectionsInTableView(hv::TableView& table) {
    return &table == tableView_.get() ? filterModels_.size() : 1;
}

// A section is a single row however many buttons it has, because the whole grid sits in that row.
std::size_t FilterPanel::numberOfRowsInSection(hv::TableView& table, std::size_t) {
    return &table == tableView_.get() ? 1 : pickerChoices_.size();
}

// The height comes from the grid itself, so the grid is built here if the section has none or if
// its width differs from the panel's. A replacement grid starts with nothing selected.
// cellForRowAtIndexPath makes the same check, so either callback may come first.
std::optional<double> FilterPanel::heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (&table != tableView_.get()) return kPickRowHeight;
    auto m = model(path.section);
    if (!m) return 0.0;
    auto& cell = (*m)->cachedView;
    if (!cell || cell->maxViewWidth != frame().width()) cell = (*m)->getCustomeViewofWidth(frame().width());
    return cell->getEstimatedHeight();
}

hv::TableViewCellPtr FilterPanel::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (&table != tableView_.get()) {
        auto cell = table.dequeueReusableCellWithIdentifier(kPickCell);
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kPickCell);
        cell->textLabel()->setText(path.row < pickerChoices_.size() ? pickerChoices_[path.row] : std::string());
        return cell;
    }
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kSectionCell);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    if (auto m = model(path.section)) {
        auto& grid = (*m)->cachedView;
        if (!grid || grid->maxViewWidth != frame().width()) grid = (*m)->getCustomeViewofWidth(frame().width());
        // The cached grid may still sit in the cell of an earlier load, so it is taken out before
        // it moves into this one.
        grid->removeFromSuperview();
        cell->contentView()->addSubview(grid);
        // The grid creates its buttons in layoutSubviews, so layout is forced to have them in
        // place before the cell is returned.
        grid->setNeedsLayout();
        grid->layoutIfNeeded();
    }
    return cell;
}

// Used by the header callback and by scrollViewDidScroll, so the inset limit matches the height
// reported for the headers.
double FilterPanel::headerHeight() {
    auto d = delegate();
    auto custom = d ? d->getCustomSectionHeaderHeight() : std::nullopt;
    return custom ? static_cast<double>(*custom) : kDefaultHeaderHeight;
}

std::optional<double> FilterPanel::heightForHeaderInSection(hv::TableView& table, std::size_t) {
    if (&table != tableView_.get()) return 0.0;
    return headerHeight();
}

hv::ViewPtr FilterPanel::viewForHeaderInSection(hv::TableView& table, std::size_t section) {
    if (&table != tableView_.get()) return nullptr;
    auto m = model(section);
    std::string title = m ? (*m)->title : std::string();
    if (auto d = delegate()) {
        if (auto custom = d->getCustomSectionHeader()) {
            custom->setSectionHeaderTitle(title);
            return custom;
        }
    }
    double w = frame().width();
    auto header = std::make_shared<hv::View>(Rect(0, 0, w, kDefaultHeaderHeight));
    auto label = std::make_shared<hv::Label>(Rect(10, 12, w, 21));
    label->setTextColor(hv::Color::rgb(0x57, 0x57, 0x57));
    label->setText(title);
    header->addSubview(label);
    auto line = std::make_shared<hv::View>(Rect(10, 38, w - 20, 1));
    line->setBackgroundColor(hv::Color::rgb(0x57, 0x57, 0x57));
    header->addSubview(line);
    return header;
}

// The top inset follows the offset down to minus one header height. With 40 point headers, offset
// 15 gives an inset of -15 and offset 100 gives -40; a negative offset leaves the inset alone.
// Setting it only when it differs avoids needless changes from inside a scroll callback.
void FilterPanel::scrollViewDidScroll(hv::ScrollView& scrollView) {
    if (&scrollView != tableView_.get()) return;
    double h = headerHeight();
    double offset = scrollView.contentOffset().y;
    hv::EdgeInsets inset = scrollView.contentInset();
    if (offset >= 0 && offset <= h) inset.top = -offset;
    else if (offset > h) inset.top = -h;
    else return;
    if (inset != scrollView.contentInset()) scrollView.setContentInset(inset);
}

// The payload must be exactly a shared_ptr<FilterSection>, or the cast yields null and the tap is
// dropped. Membership is tested by pointer, not by content.
void FilterPanel::filterButtonClicked(const hv::Notification& n) {
    const auto* m = std::any_cast<std::shared_ptr<FilterSection>>(&n.object);
    // Buttons of another panel's sections are not this panel's business.
    if (!m || std::find(filterModels_.begin(), filterModels_.end(), *m) == filterModels_.end()) return;
    if (auto d = delegate()) d->didClickAtModel(*m);
}

// The payload is just an index, and a section of another panel can have the same one. The waiting
// button is what tells them apart, so the grid must set it before posting.
void FilterPanel::showPickerView(const hv::Notification& n) {
    const auto* tag = std::any_cast<long>(&n.object);
    if (!tag || *tag < 0 || static_cast<std::size_t>(*tag) >= filterModels_.size()) return;
    const auto& m = filterModels_[*tag];
    // Only a section of this panel with a button waiting for a pick opens the list.
    if (!m->cachedView || !m->cachedView->selectingButton()) return;
    selectingModel_ = m;
    pickerChoices_ = m->choices;
    hidePickerView(false);
}

// Built on first use with no height at the panel's bottom edge, the same frame hidePickerView uses
// for the closed list, so the first opening also slides up from there.
const std::shared_ptr<hv::TableView>& FilterPanel::pickTableView() {
    if (!pickTableView_) {
        pickTableView_ = std::make_shared<hv::TableView>(Rect(0, frame().height(), frame().width(), 0));
        pickTableView_->setSeparatorStyle(hv::TableView::SeparatorStyle::SingleLine);
        pickTableView_->setBackgroundColor(hv::Color::clear());
        pickTableView_->setTableFooterView(std::make_shared<hv::View>());
        auto self = std::static_pointer_cast<FilterPanel>(shared_from_this());
        pickTableView_->setDataSource(std::static_pointer_cast<hv::TableViewDataSource>(self));
        pickTableView_->setDelegate(std::static_pointer_cast<hv::TableViewDelegate>(self));
        addSubview(pickTableView_);
    }
    return pickTableView_;
}

void FilterPanel::hidePickerView(bool hide) {
    auto& list = pickTableView();
    // Opening follows a change of pickerChoices_, so the rows are reloaded; closing keeps them as
    // they are while the list slides away.
    if (!hide) list->reloadData();
    Rect shown(0, 0, frame().width(), frame().height());
    Rect hidden(0, frame().height(), frame().width(), 0);
    hv::View::animate(hv::Seconds(kPickSlideDuration), [&] { list->setFrame(hide ? hidden : shown); });
}

// The list closes even if the row is out of range or the section has lost its grid; then no button
// receives a text.
void FilterPanel::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (&table != pickTableView_.get()) return;
    if (selectingModel_ && selectingModel_->cachedView && path.row < pickerChoices_.size())
        selectingModel_->cachedView->setSelectedChoice(pickerChoices_[path.row]);
    hidePickerView(true);
}
