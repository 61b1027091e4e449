/*
 * Wires a captioned text view to a length cap, a hint and a minimum length, by acting as the text
 * view's delegate. Each edit is first checked against the cap, then trimmed if still too long, and
 * the hint follows the resulting text. When the writing ends, exactly one of two outcomes is
 * taken: refused or ended.
 */
#include "ui/fields/ReasonField.h"

#include "ui/fields/ReasonLimit.h"
#include "core/MixUtil.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Label.h"
#include "ui/fields/FormTextView.h"

std::shared_ptr<ReasonField> ReasonField::make(hv::Rect frame, Setup setup) {
    auto field = std::make_shared<ReasonField>();
    field->view_ = std::make_shared<FormTextView>(frame);
    field->view_->leftLabel()->setText(setup.caption);
    field->view_->setPlaceholderText(setup.hint);
    field->view_->textView()->setAccessibilityIdentifier(setup.identifier);
    // The view takes the field as a weak pointer while the field owns the view, so the caller must
    // keep the returned pointer or the callbacks stop.
    field->view_->setDelegate(field);
    field->limit_ = setup.limit;
    field->minimum_ = setup.minimum;
    field->tooShort_ = setup.tooShort;
    return field;
}

std::string ReasonField::text() const { return view_->textView()->text(); }

void ReasonField::showHintIfBlank() {
    if (hv::Text::trim(text()).empty()) view_->placehoderShow();
    else view_->placehoderHidden();
}

double ReasonField::fitHeight() {
    view_->setTextViewSize();
    return view_->textViewHeight();
}

void ReasonField::textViewDidBeginEditing(hv::TextView& view) {
    view.setTextAlignment(hv::TextAlignment::Left);
    view.setScrollEnabled(true);
}

bool ReasonField::shouldChangeTextInRange(hv::TextView& view, hv::Range range, const std::string& replacement) {
    bool allowed = ReasonLimit::shouldChange(view, range, replacement, limit_);
    // The text has not changed yet here, so the hint is hidden by looking at the replacement; a
    // deletion leaves it to `textViewDidChange`.
    if (allowed && !replacement.empty()) view_->placehoderHidden();
    return allowed;
}

void ReasonField::textViewDidChange(hv::TextView& view) {
    ReasonLimit::cut(view, limit_);
    showHintIfBlank();
}

void ReasonField::textViewDidEndEditing(hv::TextView& view) {
    view.setTextAlignment(hv::TextAlignment::Right);
    view.setScrollEnabled(false);
    // Spaces at the ends do not count: with a minimum of 5, "  abcd " has length 4 and is refused.
    // A minimum of 0 accepts even an empty text.
    if (hv::Text::utf16Length(hv::Text::trim(text())) < minimum_) {
        MixUtil::showError(tooShort_);
        if (refused_) refused_();
        return;
    }
    if (ended_) ended_();
}
