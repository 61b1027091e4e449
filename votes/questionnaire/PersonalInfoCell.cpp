/*
 * Shows identity questions in a table nested inside one row of a host table, with the cell itself
 * acting as the inner table's data source and delegate. The host gives it a question list, the
 * inner table then asks for sections, heights and cells, and choices are written back into that
 * list through IdentityChoices, followed by a reload. The list is borrowed by raw pointer and must
 * stay alive while the cell shows it. Cells should come from personalInfoCellWithTableView, as the
 * constructor alone leaves the inner table without a source.
 */
#include "votes/questionnaire/PersonalInfoCell.h"
#include "platform/core/Guarded.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "ui/pickers/PickerSheet.h"
#include "votes/questionnaire/IdentityChoices.h"
#include "votes/questionnaire/QuestTitleCell.h"
#include "votes/records/PaperText.h"
#include "votes/records/TargetEmpProp.h"

PersonalInfoCell::PersonalInfoCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setBackgroundColor(hv::Color{1, 1, 1, 0.8});
    // The height starts at 0, so nothing shows until the host sets the frame through tableView().
    // Scrolling is off, so that frame must be high enough for all sections.
    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, PaperText::screenWidth(), 0));
    tableView_->setBackgroundColor(hv::Color::clear());
    tableView_->setScrollEnabled(false);
    contentView()->addSubview(tableView_);
    picker_ = PickerSheet::make("identityPicker");
}

// A dequeued cell is already wired. A new one is wired here and not in the constructor, because
// the shared_ptr passed as source and delegate does not exist until make_shared returns.
std::shared_ptr<PersonalInfoCell> PersonalInfoCell::personalInfoCellWithTableView(hv::TableView& host) {
    auto cell = std::dynamic_pointer_cast<PersonalInfoCell>(host.dequeueReusableCellWithIdentifier(kIdentifier));
    if (cell) return cell;
    cell = std::make_shared<PersonalInfoCell>();
    cell->tableView_->setDataSource(cell);
    cell->tableView_->setDelegate(cell);
    return cell;
}

// Needed for reused cells too: it replaces the former row's list and reloads, so the inner rows
// are built from the new one. A null list gives no sections.
void PersonalInfoCell::setTargetEmpProps(std::vector<TargetEmpProp>* questions, bool hasAns) {
    questions_ = questions;
    hasAns_ = hasAns;
    tableView_->reloadData();
}

std::size_t PersonalInfoCell::numberOfSectionsInTableView(hv::TableView&) { return questions_ ? questions_->size() : 0; }

std::size_t PersonalInfoCell::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (!questions_ || section >= questions_->size()) return 0;
    const TargetEmpProp& question = (*questions_)[section];
    // One row for a picker, whose values appear in the sheet; otherwise a row per value that
    // rowValues returns, which may be none.
    return IdentityChoices::isPicker(question) ? 1 : IdentityChoices::rowValues(question).size();
}

std::optional<double> PersonalInfoCell::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    if (!questions_ || section >= questions_->size()) return 0.0;
    return TargetEmpProp::calculateHeightWithRow((*questions_)[section].propName);
}

hv::ViewPtr PersonalInfoCell::viewForHeaderInSection(hv::TableView& table, std::size_t section) {
    if (!questions_ || section >= questions_->size()) return nullptr;
    const double W = PaperText::screenWidth(), h = *heightForHeaderInSection(table, section);
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, W, h));
    // The label starts 8 down and is 8 shorter than the header, so it ends at the header's lower
    // edge: for h = 40 it covers 8 to 40.
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 8, W - 16, h - 8));
    label->setFont(hv::Font::systemFontOfSize(15));
    label->setNumberOfLines(0);
    label->setText((*questions_)[section].propName);
    header->addSubview(label);
    return header;
}

std::optional<double> PersonalInfoCell::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (!questions_ || path.section >= questions_->size()) return 0.0;
    const TargetEmpProp& question = (*questions_)[path.section];
    // The field lies at 6 and is 34 high, so 46 leaves 6 above and 6 below it.
    if (IdentityChoices::isPicker(question)) return 46.0;
    auto values = IdentityChoices::rowValues(question);
    return path.row < values.size() ? QuestTitleCell::calHeightWithStr(values[path.row]->propertyDesc, false) : 0.0;
}

hv::TableViewCellPtr PersonalInfoCell::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = QuestTitleCell::questTitleCellWithTableView(table);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    if (!questions_ || path.section >= questions_->size()) return cell;
    const TargetEmpProp& question = (*questions_)[path.section];
    if (IdentityChoices::isPicker(question)) {
        cell->questTitleCellWithStr("", false, false, false, true);
        cell->textField->setTag(kFieldTag);
        cell->textField->setAccessibilityIdentifier("identityField" + std::to_string(path.section + 1));
        cell->textField->setText(IdentityChoices::fieldText(question));
        // A reused field keeps its former state, so this is set both ways: off for an answered
        // paper, on for an open one.
        cell->textField->setEnabled(!hasAns_);
        // shared_from_this() yields a base type, so the cast is needed to reach the text field
        // delegate. It works only for a cell owned by a shared_ptr, as the factory makes it.
        cell->textField->setDelegate(std::static_pointer_cast<PersonalInfoCell>(shared_from_this()));
        // Each field opens its own question's values, whatever its number says.
        const std::size_t index = path.section;
        // Copied so that the sheet's rows do not depend on the question record, which may be
        // replaced before the sheet opens.
        std::vector<std::string> rows;
        for (const auto& value : question.empProperities) rows.push_back(value.propertyDesc);
        picker_->rowsFor(*cell->textField, [rows] { return rows; },
                         hv::guarded(this, [this, index](std::size_t row, const std::string&) {
                             // Only the section number was captured, so it is checked against the
                             // list held at the moment of the choice.
                             if (!questions_ || index >= questions_->size()) return;
                             IdentityChoices::confirm((*questions_)[index], row);
                             tableView_->reloadData();
                         }));
        return cell;
    }
    auto values = IdentityChoices::rowValues(question);
    if (path.row >= values.size()) return cell;
    cell->questTitleCellWithStr(values[path.row]->propertyDesc, false, false, false, false);
    // Row and value index agree because rowValues starts at the first value and keeps the order.
    // With value 2 chosen, row 2 gets the tick and the others the circle; with no match all get
    // the circle.
    cell->setMark(IdentityChoices::chosenValue(question) == path.row ? "tick16" : "circle16");
    return cell;
}

void PersonalInfoCell::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    // An answered paper ignores taps, yet the row has been deselected by then, so no highlight
    // stays.
    if (hasAns_ || !questions_ || path.section >= questions_->size()) return;
    IdentityChoices::tick((*questions_)[path.section], path.row);
    // The whole table is redrawn because choosing one value may take the tick from another row.
    table.reloadData();
}

bool PersonalInfoCell::textFieldShouldBeginEditing(hv::TextField& field) {
    if (hasAns_) return false;
    if (keyBoardShowPer) keyBoardShowPer(field.frame().maxY(), field);
    // The sheet can serve this field because cellForRowAtIndexPath registered its rows; the result
    // tells the field whether to begin editing.
    return picker_->offerFor(field);
}
