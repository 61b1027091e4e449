/*
 * Shows past searches in a two-section table and lets a person pick one or clear them all. make
 * loads the history and builds the table, which starts hidden; show then replaces queryArr_, from
 * which the row count, the cells and the picks are all read. A tap on a text goes out through
 * picked, while the clear button empties history_ first and the rows after it.
 */
#include "ui/search/SearchHistoryTable.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

std::shared_ptr<SearchHistoryTable> SearchHistoryTable::make(hv::Rect frame, SearchHistory history) {
    auto made = std::make_shared<SearchHistoryTable>(std::move(history));
    made->history_.load();
    made->build(frame);
    return made;
}

// Needs an object already owned by a shared_ptr, because shared_from_this is called here; that is
// why make runs it after make_shared and not from the constructor.
void SearchHistoryTable::build(hv::Rect frame) {
    table_ = std::make_shared<hv::TableView>(frame);
    table_->setAccessibilityIdentifier("搜索歷史");
    table_->setDataSource(shared_from_this());
    table_->setDelegate(shared_from_this());
    table_->setHidden(true);

    clearButton_ = hv::Button::buttonWithType(hv::Button::Type::System);
    clearButton_->setImage(hv::Image::named("his_clear"));
    clearButton_->setTitle(kClearTitle);
    // Centred, half the table's width: a frame 320 wide gives x = 80 and width 160.
    clearButton_->setFrame(hv::Rect(frame.width() / 4, 5, frame.width() / 2, 44));
    clearButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { btnClick(); }));
}

void SearchHistoryTable::show(std::vector<std::string> texts) {
    queryArr_ = std::move(texts);
    table_->reloadData();
}

void SearchHistoryTable::btnClick() {
    if (!history_.clear()) return;
    show({});
}

std::size_t SearchHistoryTable::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? queryArr_.size() : 1;
}

hv::TableViewCellPtr SearchHistoryTable::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("queryStrCell");
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "queryStrCell");
        cell->textLabel()->setText(path.row < queryArr_.size() ? queryArr_[path.row] : std::string());
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier("SimpleBtnIdentifier");
    if (!cell) {
        cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "SimpleBtnIdentifier");
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    }
    // One button serves whichever cell shows the second section, so it leaves its old cell before
    // joining this one.
    clearButton_->removeFromSuperview();
    cell->contentView()->addSubview(clearButton_);
    return cell;
}

void SearchHistoryTable::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    if (path.section != 0 || path.row >= queryArr_.size()) return;
    // A copy: what the pick does may change the rows.
    const std::string text = queryArr_[path.row];
    if (picked) picked(text);
}
