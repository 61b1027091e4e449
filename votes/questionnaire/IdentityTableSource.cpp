/*
 * Feeds the inner identity table straight from the caller's question list, one section per
 * question. Cells and heights are worked out from the records on demand; a tap or a picker choice
 * writes to the record through IdentityChoices and then reloads the table, which is how the new
 * mark or text appears. The list is held by raw pointer, so it must outlive its use here, and a
 * change of list has to come through setTargetEmpProps. Picker fields must pass through
 * cellForRowAtIndexPath first, since that is where their values and their section are registered.
 */
#include "votes/questionnaire/IdentityTableSource.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "ui/pickers/PickerSheet.h"
#include "votes/questionnaire/IdentityChoices.h"
#include "votes/questionnaire/QuestTitleCell.h"
#include "votes/records/PaperText.h"
#include "votes/records/TargetEmpProp.h"

// The source has to be owned by a shared_ptr, because cellForRowAtIndexPath hands out
// weak_from_this() as the field's delegate. It holds the table weakly and so does not keep it
// alive.
std::shared_ptr<IdentityTableSource> IdentityTableSource::on(const std::shared_ptr<hv::TableView>& tableView,
                                                             Look look) {
    auto source = std::make_shared<IdentityTableSource>();
    source->look_ = look;
    source->tableView_ = tableView;
    source->picker_ = PickerSheet::make("identityPicker");
    tableView->setDataSource(source);
    tableView->setDelegate(source);
    return source;
}

void IdentityTableSource::setTargetEmpProps(std::vector<TargetEmpProp>* questions, bool hasAns) {
    questions_ = questions;
    hasAns_ = hasAns;
    // The recorded sections belong to the former list; the reload fills the map again as picker
    // cells are made.
    fields_.clear();
    if (auto tableView = tableView_.lock()) tableView->reloadData();
}

std::size_t IdentityTableSource::numberOfSectionsInTableView(hv::TableView&) {
    return questions_ ? questions_->size() : 0;
}

std::size_t IdentityTableSource::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (!questions_ || section >= questions_->size()) return 0;
    const TargetEmpProp& question = (*questions_)[section];
    // A picker keeps its one row even with no values, while a tick question without values has no
    // rows at all.
    return IdentityChoices::isPicker(question) ? 1 : IdentityChoices::rowValues(question).size();
}

std::optional<double> IdentityTableSource::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    if (!questions_ || section >= questions_->size()) return 0.0;
    return TargetEmpProp::calculateHeightWithRow((*questions_)[section].propName);
}

hv::ViewPtr IdentityTableSource::viewForHeaderInSection(hv::TableView& table, std::size_t section) {
    if (!questions_ || section >= questions_->size()) return nullptr;
    // The optional can be dereferenced because both returns of heightForHeaderInSection give a
    // number.
    const double W = PaperText::screenWidth(), h = *heightForHeaderInSection(table, section);
    const std::string& name = (*questions_)[section].propName;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, W, h));
    // With h = 40 the label is 32 high and, starting at 8, ends at the header's edge; with
    // headerFitsText the measured text decides instead.
    double labelHeight = look_.headerFitsText ? PaperText::height(name, W - 20, 15) : h - 8;
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 8, W - 16, labelHeight));
    label->setFont(hv::Font::systemFontOfSize(15));
    label->setNumberOfLines(0);
    label->setText(name);
    header->addSubview(label);
    return header;
}

std::optional<double> IdentityTableSource::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (!questions_ || path.section >= questions_->size()) return 0.0;
    const TargetEmpProp& question = (*questions_)[path.section];
    if (IdentityChoices::isPicker(question)) return look_.pickerRowHeight;
    auto values = IdentityChoices::rowValues(question);
    // Measures the same text that cellForRowAtIndexPath shows, so the two must go on using the
    // same field.
    return path.row < values.size() ? QuestTitleCell::calHeightWithStr(values[path.row]->propertyDesc, false) : 0.0;
}

hv::TableViewCellPtr IdentityTableSource::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = QuestTitleCell::questTitleCellWithTableView(table);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    // A reused cell may bring a field that was recorded for another section. Dropping it first
    // keeps a tick row's hidden field from standing for a picker question.
    fields_.erase(cell->textField.get());
    if (!questions_ || path.section >= questions_->size()) return cell;
    const TargetEmpProp& question = (*questions_)[path.section];
    if (IdentityChoices::isPicker(question)) {
        cell->questTitleCellWithStr("", false, false, false, true);
        cell->textField->setTag(kFieldTag);
        cell->textField->setAccessibilityIdentifier("identityField" + std::to_string(path.section + 1));
        cell->textField->setText(IdentityChoices::fieldText(question));
        cell->textField->setEnabled(!hasAns_);
        cell->textField->setDelegate(weak_from_this());
        fields_[cell->textField.get()] = path.section;
        // Each field opens its own question's values, whatever its number says.
        const std::size_t index = path.section;
        // The descriptions are copied because the callback outlives this call, and the reference
        // to the question would not survive a replaced list.
        std::vector<std::string> rows;
        for (const auto& value : question.empProperities) rows.push_back(value.propertyDesc);
        picker_->rowsFor(*cell->textField, [rows] { return rows; },
                         hv::guarded(this, [this, index](std::size_t row, const std::string&) {
                             // The list may have been changed or cleared since the cell was made,
                             // so the section is checked again before the choice is written.
                             if (!questions_ || index >= questions_->size()) return;
                             IdentityChoices::confirm((*questions_)[index], row);
                             if (auto tableView = tableView_.lock()) tableView->reloadData();
                         }));
        return cell;
    }
    auto values = IdentityChoices::rowValues(question);
    if (path.row >= values.size()) return cell;
    cell->questTitleCellWithStr(values[path.row]->propertyDesc, false, false, false, false);
    // Must follow questTitleCellWithStr, which clears the checkmark accessory that setMark sets.
    cell->setMark(IdentityChoices::chosenValue(question) == path.row ? "tick16" : "circle16");
    return cell;
}

void IdentityTableSource::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    // After a picker field was touched, the first row tap only sets the flag back and the second
    // one ticks. Without the look's flag, the first tap ticks already.
    if (look_.swallowsTapAfterPicker && !keyboardHidden_) {
        keyboardHidden_ = true;
        return;
    }
    if (hasAns_ || !questions_ || path.section >= questions_->size()) return;
    IdentityChoices::tick((*questions_)[path.section], path.row);
    table.reloadData();
}

bool IdentityTableSource::textFieldShouldBeginEditing(hv::TextField& field) {
    if (hasAns_) return false;
    keyboardHidden_ = false;
    auto found = fields_.find(&field);
    auto tableView = tableView_.lock();
    // A picker question has a single row, so row 0 of the recorded section is the field's row. An
    // unrecorded field or a table that is gone gives 0.
    double rowTop =
        found != fields_.end() && tableView ? tableView->rectForRowAtIndexPath({found->second, 0}).y() : 0;
    if (keyBoardShowPer) keyBoardShowPer(rowTop, field);
    // Relies on the rowsFor call made for this field when its cell was built; the sheet's answer
    // decides whether editing begins.
    return picker_->offerFor(field);
}
