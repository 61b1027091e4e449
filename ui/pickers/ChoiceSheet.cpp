/*
 * Serves as the input view of a text field, with either a wheel of rows or a date picker under its
 * bar. offerRows() and offerDate() each clear what the other left, then attach() ties the sheet to
 * the field. confirm() passes the selection to the callback of the current offer, and both buttons
 * end the field's editing through finish().
 */
#include "ui/pickers/ChoiceSheet.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

std::shared_ptr<ChoiceSheet> ChoiceSheet::make(std::string wheelIdentifier, Titles titles) {
    auto sheet = std::make_shared<ChoiceSheet>();
    sheet->wheelIdentifier_ = std::move(wheelIdentifier);
    sheet->build(std::move(titles));
    return sheet;
}

std::shared_ptr<ChoiceSheet> ChoiceSheet::make(std::string wheelIdentifier) {
    return make(std::move(wheelIdentifier), Titles{});
}

void ChoiceSheet::build(Titles titles) {
    const double width = hv::Screen::mainSize().width;
    setFrame(hv::Rect(0, 0, width, kHeight));
    setBackgroundColor(hv::Color::white());
    auto button = [&](const std::string& title, double x, bool confirms) {
        auto b = std::make_shared<hv::Button>();
        b->setTitle(title);
        b->setFrame(hv::Rect(x, 8, 50, 30));
        b->addTarget(hv::ControlEvent::TouchUpInside,
                     hv::guarded(this, [this, confirms](hv::Control&) { confirms ? confirm() : cancel(); }));
        addSubview(b);
    };
    button(titles.cancel, 20, false);
    button(titles.confirm, width - 70, true);
}

void ChoiceSheet::attach(hv::TextField& field, const std::shared_ptr<hv::View>& content) {
    // The sheet stays in use from field to field, so the former picker has to go before the next
    // takes its place, 256 high under the bar.
    if (content_) content_->removeFromSuperview();
    content_ = content;
    content_->setFrame(hv::Rect(0, kBarHeight, frame().width(), kHeight - kBarHeight));
    addSubview(content_);
    // Held weakly: the field is given the sheet as its input view, and the sheet must not own it
    // in return.
    field_ = field.weak_from_this();
    field.setInputView(hv::sharedFrom(this));
    field.setInputAccessoryView(nullptr);
}

void ChoiceSheet::offerRows(hv::TextField& field, std::vector<std::string> rows, RowChosen chosen) {
    rows_ = std::move(rows);
    rowChosen_ = std::move(chosen);
    // The date side is dropped here and the wheel side in offerDate(), because confirm() looks at
    // the wheel first and would pass over a date picker beside it.
    dateChosen_ = nullptr;
    datePicker_.reset();
    // A fresh wheel starts at the first row for every field.
    wheel_ = std::make_shared<hv::PickerView>();
    wheel_->setDataSource(std::static_pointer_cast<hv::PickerViewDataSource>(hv::sharedFrom(this)));
    wheel_->setDelegate(std::static_pointer_cast<hv::PickerViewDelegate>(hv::sharedFrom(this)));
    if (!wheelIdentifier_.empty()) wheel_->setAccessibilityIdentifier(wheelIdentifier_);
    attach(field, wheel_);
    wheel_->reloadAllComponents();
}

void ChoiceSheet::offerDate(hv::TextField& field, hv::DatePicker::Mode mode, DateChosen chosen,
                            const std::function<void(hv::DatePicker&)>& prepare) {
    rows_.clear();
    rowChosen_ = nullptr;
    dateChosen_ = std::move(chosen);
    wheel_.reset();
    datePicker_ = std::make_shared<hv::DatePicker>();
    datePicker_->setDatePickerMode(mode);
    // Runs before the picker is on the sheet, so it first appears with its bounds and start date
    // set.
    if (prepare) prepare(*datePicker_);
    attach(field, datePicker_);
}

std::string ChoiceSheet::titleForRow(hv::PickerView&, std::size_t row, std::size_t) {
    return row < rows_.size() ? rows_[row] : std::string();
}

void ChoiceSheet::confirm() {
    if (wheel_ && rowChosen_) {
        const int row = wheel_->selectedRowInComponent(0);
        // An empty list or no selection calls nothing, but the editing still ends.
        if (row >= 0 && static_cast<std::size_t>(row) < rows_.size()) rowChosen_(row, rows_[row]);
    } else if (datePicker_ && dateChosen_) {
        // A refused date returns before finish(), so the field keeps its input view.
        if (!dateChosen_(datePicker_->date())) return;
    }
    finish();
}

void ChoiceSheet::cancel() { finish(); }

void ChoiceSheet::finish() {
    if (auto field = field_.lock()) field->resignFirstResponder();
}
