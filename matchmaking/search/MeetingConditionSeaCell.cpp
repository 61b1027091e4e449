/*
 * Lets the person choose one search condition from a picker tied to a text field, and reports the
 * choice to the delegate as a pair of texts. Whenever the field is about to be edited, the picker
 * is filled again from the lists the cell holds at that moment, along with the handler for its
 * row. A confirmed choice first changes the field and is then reported; cancelling empties the
 * field and reports two absent bounds. Conditions with a single value use the second bound and
 * leave the first absent.
 */
#include "matchmaking/search/MeetingConditionSeaCell.h"

#include "core/MixUtil.h"
#include "matchmaking/search/MemberSearchConditions.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

namespace {
constexpr const char* kSexWords[] = {"男", "女"};
// In the order of the Row values, as make picks the name by row number.
constexpr const char* kPickerNames[] = {"sexPicker", "agePicker", "heightPicker", "placePicker", "educationPicker"};
constexpr double kConditionHeight = 44;
}  // namespace

MeetingConditionSeaCell::MeetingConditionSeaCell() : hv::TableViewCell(Style::Default, kIdentifier) {}

std::shared_ptr<MeetingConditionSeaCell> MeetingConditionSeaCell::make(
    std::size_t row, const std::string& title, std::weak_ptr<MeetingConditionSeaCellDelegate> delegate) {
    auto cell = std::make_shared<MeetingConditionSeaCell>();
    const double width = hv::Screen::mainSize().width;
    cell->row_ = row;
    cell->delegate_ = std::move(delegate);
    cell->setSelectionStyle(SelectionStyle::None);
    cell->titleLabel_ = std::make_shared<hv::Label>(hv::Rect(15, 0, 60, kConditionHeight));
    cell->titleLabel_->setText(title);
    cell->contentView()->addSubview(cell->titleLabel_);
    // Starts where the title ends and leaves 15 at the right: on a width of 375 the field is 285
    // wide and ends at 360.
    cell->maxTextField_ = std::make_shared<FormTextField>(hv::Rect(75, 0, width - 90, kConditionHeight));
    cell->maxTextField_->setPlaceholder("請點擊進行選擇");
    // A row past the last name falls back to the first instead of reading beyond the array.
    cell->maxTextField_->setAccessibilityIdentifier(kPickerNames[row < 5 ? row : 0] + std::string("Field"));
    // Needs the shared pointer to the finished cell, which is not available in the constructor;
    // hence the factory.
    cell->maxTextField_->setDelegate(std::weak_ptr<hv::TextFieldDelegate>(cell));
    cell->contentView()->addSubview(cell->maxTextField_);
    cell->picker_ = PickerSheet::make(kPickerNames[row < 5 ? row : 0]);
    // The handler holds a raw pointer because a shared one would let the cell own itself through
    // its picker.
    cell->picker_->cancelled = hv::guarded(cell.get(), [raw = cell.get()] {
        raw->clear();
        raw->report(std::nullopt, std::nullopt);
    });
    return cell;
}

void MeetingConditionSeaCell::clear() { maxTextField_->setText(""); }

void MeetingConditionSeaCell::report(const std::optional<std::string>& min, const std::optional<std::string>& max) {
    // The delegate is held weakly, so a report after the screen has gone does nothing.
    if (auto d = delegate_.lock()) d->chooseWithIndex(row_, min, max);
}

bool MeetingConditionSeaCell::textFieldShouldBeginEditing(hv::TextField&) {
    // Filling the picker here, and not in make, lets lists that arrived after the cell was built
    // appear at the next tap.
    offer();
    return true;
}

bool MeetingConditionSeaCell::textFieldShouldReturn(hv::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Each list offers only the rows it holds: one not loaded yet offers none, and "確定"
// on it changes nothing.
void MeetingConditionSeaCell::offer() {
    auto shown = maxTextField_;
    switch (row_) {
        case kSex:
            picker_->setRows({kSexWords[0], kSexWords[1]}, hv::guarded(this, [this](std::size_t row, const std::string& word) {
                                 maxTextField_->setText(word);
                                 // The code is not the row number: row 0 is 男 with code "1", row 1
                                 // is 女 with code "0".
                                 report(std::nullopt, std::string(row == 0 ? "1" : "0"));
                             }));
            break;
        case kAge:
            // Both wheels offer the same ages, so the second can be lower than the first. A pair
            // that ageChoice turns down shows the error and leaves the field and the condition
            // reported before as they were.
            picker_->setWheels({ageArray, ageArray}, hv::guarded(this, [this](const PickerSheet::Choice& choice) {
                                   if (choice.texts.size() < 2) return;
                                   auto age = MemberSearchConditions::ageChoice(choice.texts[0], choice.texts[1]);
                                   if (!age) {
                                       MixUtil::showError("年齡段必須從小到大哦");
                                       return;
                                   }
                                   maxTextField_->setText(age->shown);
                                   report(age->min, age->max);
                               }));
            break;
        case kHeight: {
            std::vector<std::string> rows;
            for (const auto& entry : heightArray) rows.push_back(entry.valueDesc);
            picker_->setRows(std::move(rows), hv::guarded(this, [this](std::size_t row, const std::string&) {
                                 // The picker was given its own list of texts, while heightArray
                                 // can be replaced by an answer that arrives when the picker is
                                 // open; the index is therefore checked against the present list.
                                 if (row >= heightArray.size()) return;
                                 const TableColumnDesc& range = heightArray[row];
                                 maxTextField_->setText(range.valueDesc);
                                 // A range without its hyphen names no bounds.
                                 if (auto bounds = MemberSearchConditions::heightBounds(range.columnValue))
                                     report(bounds->first, bounds->second);
                                 else
                                     report(std::nullopt, std::nullopt);
                             }));
            break;
        }
        case kPlace:
            // Choosing a province brings its cities into the second wheel from the first.
            picker_->setCascade(
                2,
                [this](std::size_t wheel, const std::vector<std::size_t>& left) {
                    std::vector<std::string> rows;
                    // The second wheel has nothing to offer until a province is chosen in the
                    // first.
                    if (wheel > 0 && left.empty()) return rows;
                    // An empty path names the provinces and a path of one index the cities of that
                    // province: with left[0] at 2, the path {2} gives the cities of the third
                    // province.
                    const std::vector<std::size_t> path = wheel == 0 ? std::vector<std::size_t>{}
                                                                     : std::vector<std::size_t>{left[0]};
                    for (const std::string& name : regions.namesAt(path))
                        rows.push_back(MemberSearchConditions::regionName(name));
                    return rows;
                },
                hv::guarded(this, [this](const PickerSheet::Choice& choice) {
                    // A province without cities gives no place to search.
                    if (choice.texts.size() < 2) return;
                    maxTextField_->setText(choice.texts[0] + "-" + choice.texts[1]);
                    // Here the two bounds are no range: the first carries the province and the
                    // second the city, in the wording the wheels show.
                    report(choice.texts[0], choice.texts[1]);
                }));
            break;
        case kEducation: {
            std::vector<std::string> rows;
            for (const auto& entry : degressArray) rows.push_back(entry.valueDesc);
            picker_->setRows(std::move(rows), hv::guarded(this, [this](std::size_t row, const std::string&) {
                                 if (row >= degressArray.size()) return;
                                 maxTextField_->setText(degressArray[row].valueDesc);
                                 // The person sees valueDesc, but the search gets columnValue.
                                 report(std::nullopt, degressArray[row].columnValue);
                             }));
            break;
        }
        default: break;
    }
    // Comes after the switch so that the rows and their handler are in place when the picker is
    // tied to the field.
    picker_->attach(*shown);
}
