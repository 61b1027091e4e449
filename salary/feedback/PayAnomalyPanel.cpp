/*
 * Collects one anomaly report and posts it. The record is filled in steps: the pay item when a
 * picker row is chosen, the description when its editing ends, and the month and fixed codes at
 * submit. The submit button follows the fields through updateSubmitState. Moving and closing the
 * panel is left to the host, reached through a weak delegate. The host calls prepareForMonth
 * before a report, since the month is read back from the label at submit.
 */
#include "salary/feedback/PayAnomalyPanel.h"

#include <cstdio>

#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "salary/feedback/ExceptDescriptionLimit.h"
#include "salary/feedback/PayAnomalyPanelDelegate.h"
#include "ui/controls/TitledButton.h"
#include "ui/pickers/PickerSheet.h"

std::shared_ptr<PayAnomalyPanel> PayAnomalyPanel::salaryExceptQuestView(hv::Rect frame) {
    auto panel = std::make_shared<PayAnomalyPanel>();
    panel->setFrame(frame);
    panel->setBackgroundColor(hv::Color::white());
    // Not in the constructor, because build calls shared_from_this, which throws until a
    // shared_ptr owns the panel.
    panel->build();
    return panel;
}

void PayAnomalyPanel::build() {
    const double width = hv::Screen::mainSize().width;
    cancelBtnItem_ = titledButton("取消", hv::Rect(8, 4, 60, 30));
    cancelBtnItem_->setAccessibilityIdentifier("cancelBtnItem");
    cancelBtnItem_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        cancelBtnItemClick();
    }));
    addSubview(cancelBtnItem_);
    submitBtnItem_ = titledButton("提交", hv::Rect(width - 68, 4, 60, 30));
    submitBtnItem_->setAccessibilityIdentifier("submitBtnItem");
    submitBtnItem_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        submitBtnItemClick();
    }));
    addSubview(submitBtnItem_);

    salaryDateLabel_ = std::make_shared<hv::Label>(hv::Rect(76, 4, width - 152, 30));
    salaryDateLabel_->setTextAlignment(hv::TextAlignment::Center);
    salaryDateLabel_->setFont(hv::Font::systemFontOfSize(15));
    addSubview(salaryDateLabel_);

    salaryExceptTxtField_ = std::make_shared<hv::TextField>(hv::Rect(8, 40, width - 16, 30));
    salaryExceptTxtField_->setPlaceholder("請選擇異常項目");
    salaryExceptTxtField_->setAccessibilityIdentifier("salaryExceptTxtField");
    salaryExceptTxtField_->setDelegate(std::shared_ptr<hv::TextFieldDelegate>(shared_from_this(), this));
    addSubview(salaryExceptTxtField_);

    salaryExceptDescTextView_ = std::make_shared<hv::TextView>(hv::Rect(8, 78, width - 16, 100));
    salaryExceptDescTextView_->setFont(hv::Font::systemFontOfSize(14));
    salaryExceptDescTextView_->setAccessibilityIdentifier("salaryExceptDescTextView");
    salaryExceptDescTextView_->setAccessibilityLabel("異常描述");
    salaryExceptDescTextView_->setDelegate(std::shared_ptr<hv::TextViewDelegate>(shared_from_this(), this));
    addSubview(salaryExceptDescTextView_);
    placeholder_ = std::make_shared<hv::Label>(hv::Rect(4, 4, width - 100, 21));
    placeholder_->setText(kPlaceholder);
    placeholder_->setFont(hv::Font::systemFontOfSize(14));
    placeholder_->setTextColor(hv::Color::gray());
    salaryExceptDescTextView_->addSubview(placeholder_);

    sheet_ = PickerSheet::make("payItemPicker");
    // The picker's cancel only lowers it, as the keyboard's done does.
    sheet_->cancelled = hv::guarded(this, [this] { keyboardDone(); });

    keyboardToolbar_ = std::make_shared<hv::View>();
    keyboardToolbar_->setFrame(hv::Rect(0, 0, width, 44));
    auto doneBtn = titledButton("完成", hv::Rect(width - 68, 7, 60, 30));
    doneBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { keyboardDone(); }));
    keyboardToolbar_->addSubview(doneBtn);
}

void PayAnomalyPanel::setPickerArray(std::vector<TableColumnDesc> items) {
    pickerArray_ = std::move(items);
}

// Replaces only the record; the visible fields are emptied by prepareForMonth, which in turn
// leaves the record alone.
void PayAnomalyPanel::modelEmpty() { complaint_ = ComplaintRecord{}; }

void PayAnomalyPanel::keyBoardHidden() {
    salaryExceptTxtField_->resignFirstResponder();
    salaryExceptDescTextView_->resignFirstResponder();
}

void PayAnomalyPanel::placeHolderShow() { placeholder_->setHidden(false); }

void PayAnomalyPanel::prepareForMonth(int year, int month) {
    char text[32];
    // submitBtnItemClick parses this text back with the same pattern, so the two formats must
    // change together.
    std::snprintf(text, sizeof text, "%d年%d月", year, month);
    salaryDateLabel_->setText(text);
    salaryExceptDescTextView_->setText("");
    salaryExceptTxtField_->setText("");
    submitBtnItem_->setEnabled(false);
    placeHolderShow();
}

std::string PayAnomalyPanel::trimmedDescription() const {
    return hv::Text::trim(salaryExceptDescTextView_->text());
}

void PayAnomalyPanel::updateSubmitState() {
    // The trimmed description counts, so blanks alone do not enable the button.
    submitBtnItem_->setEnabled(!salaryDateLabel_->text().empty() && !salaryExceptTxtField_->text().empty() &&
                               !trimmedDescription().empty());
}

// ---- the pay item ----

void PayAnomalyPanel::textFieldDidBeginEditing(hv::TextField& field) {
    std::vector<std::string> texts;
    for (const auto& item : pickerArray_) texts.push_back(item.valueDesc);
    // The rows are offered in the order of pickerArray_, because itemChosen uses the row number as
    // an index into it.
    sheet_->offerRows(field, std::move(texts), hv::guarded(this, [this](std::size_t row, const std::string&) {
                          itemChosen(row);
                      }));
    auto frame = field.frame();
    // With the field at y 40 and 30 high, the host is asked for 40 + 30 + 8 + 44 = 122 points.
    if (auto host = delegate.lock()) host->viewShowMoveWithHeight(frame.y() + frame.height() + 8 + 44);
}

// itemChosen sets the field's text without touching the button, so the button catches up here when
// editing ends.
void PayAnomalyPanel::textFieldDidEndEditing(hv::TextField&) { updateSubmitState(); }

void PayAnomalyPanel::itemChosen(std::size_t row) {
    // Throws if the row lies outside the current items.
    const auto& item = pickerArray_.at(row);
    salaryExceptTxtField_->setText(item.valueDesc);
    complaint_.targetScope = item.valueDesc;
    // Back to the open position; the sheet then ends the field's editing.
    if (auto host = delegate.lock()) host->viewHiddenMoveWithHeight();
}

void PayAnomalyPanel::keyboardDone() {
    if (auto host = delegate.lock()) host->cancelProBtnClickSalaryExceptView();
}

// ---- the description ----

void PayAnomalyPanel::textViewDidBeginEditing(hv::TextView& view) {
    view.setInputAccessoryView(keyboardToolbar_);
    auto frame = view.frame();
    // With the view at y 78 and 100 high this gives 274, including 44 more than for the pay item
    // field.
    if (auto host = delegate.lock()) host->viewShowMoveWithHeight(frame.y() + frame.height() + 8 + 44 + 44);
}

bool PayAnomalyPanel::shouldChangeTextInRange(hv::TextView& view, hv::Range range,
                                                    const std::string& replacement) {
    auto decision = ExceptDescriptionLimit::check(view.text(), range, replacement);
    // A fitted text comes only with a refusal: the panel puts in the shortened text itself and
    // returns false, so the original insertion is not applied on top. For example, 5 units typed
    // after 98 leave the first 2 in the view, if they are whole characters. The change handler is
    // called by hand so that the placeholder and the button follow the new text.
    if (decision.fittedText) {
        view.setText(*decision.fittedText);
        textViewDidChange(view);
    }
    return decision.accept;
}

void PayAnomalyPanel::textViewDidChange(hv::TextView& view) {
    std::string clamped = ExceptDescriptionLimit::clamp(view.text());
    // Written back only when something was cut, so ordinary typing does not reset the view's text.
    if (clamped != view.text()) view.setText(clamped);
    placeholder_->setHidden(!trimmedDescription().empty());
    updateSubmitState();
}

void PayAnomalyPanel::textViewDidEndEditing(hv::TextView&) {
    std::string description = trimmedDescription();
    if (!description.empty()) complaint_.complainContent = description;
}

// ---- submit and cancel ----

void PayAnomalyPanel::submitBtnItemClick() {
    int year = 0, month = 0;
    // Both numbers must be read before the target is set; 2024年3月 becomes 202403, the month padded
    // to two digits.
    if (std::sscanf(salaryDateLabel_->text().c_str(), "%d年%d月", &year, &month) == 2) {
        char target[16];
        std::snprintf(target, sizeof target, "%04d%02d", year, month);
        complaint_.target = target;
    }
    complaint_.complainType = "C";
    complaint_.isRealName = "N";
    complaint_.targetType = "F";
    complaint_.status = "1";
    // The text as typed now, also when the description is still being edited.
    std::string description = trimmedDescription();
    if (!description.empty()) complaint_.complainContent = description;
    // Disabled while the request runs, so that a second tap cannot send the report twice; both
    // outcomes enable it again.
    submitBtnItem_->setEnabled(false);
    ServerRequest::post(kSavePath)
        .params(hv::Json{{"complain", hv::recordToJson(complaint_)}})
        .send(this,
              [this](const hv::Json&) {
                  submitBtnItem_->setEnabled(true);
                  // Locked once and held, so the host stays alive through both calls. The panel is
                  // closed and the record emptied before the host hears of the success.
                  auto host = delegate.lock();
                  if (host) host->cancelItemClick();
                  modelEmpty();
                  if (host) host->submitSuccess();
              })
        .orElse([this](const hv::HttpError& error) {
            // The record and the fields are left as they are, so the same report can be submitted
            // again.
            submitBtnItem_->setEnabled(true);
            if (auto host = delegate.lock()) host->submitFailed(error);
        });
}

void PayAnomalyPanel::cancelBtnItemClick() {
    // The host is told first and the record dropped afterwards, without sending anything.
    if (auto host = delegate.lock()) host->cancelItemClick();
    modelEmpty();
}
