/*
 * Joins a text field and a cancel button into one search control and passes their events to a
 * single delegate. The field reports editing and the return key through its own delegate, which is
 * the bar, while text changes and cancel taps arrive as control events. Showing or hiding the
 * button requests a layout, since the two share the width.
 */
#include "platform/ui/SearchBar.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace hv {

std::shared_ptr<SearchBar> SearchBar::make(Rect frame) {
    std::shared_ptr<SearchBar> bar(new SearchBar(frame));
    // Wiring needs a shared owner for the bar, which doesn't exist until the constructor has
    // returned.
    bar->wire();
    return bar;
}

SearchBar::SearchBar(Rect frame) {
    field_ = std::make_shared<TextField>(Rect(8, 6, frame.width() - 16, frame.height() - 12));
    field_->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setAccessibilityIdentifier("searchBar");
    cancel_ = std::make_shared<Button>(Button::Type::System);
    cancel_->setTitle(std::string("Cancel"));
    cancel_->setAccessibilityIdentifier("searchCancel");
    cancel_->setHidden(true);
    addSubview(field_);
    addSubview(cancel_);
    // Last: setting the frame lays the two out.
    setFrame(frame);
}

void SearchBar::wire() {
    field_->setDelegate(std::weak_ptr<TextFieldDelegate>(sharedFrom(this)));
    field_->addTarget(ControlEvent::EditingChanged, guarded(this, [this](Control&) {
        // The delegate is looked up at each event, so it may be set after wiring or be gone by
        // then.
        if (auto d = delegate()) d->searchBarTextDidChange(*this, field_->text());
    }));
    cancel_->addTarget(ControlEvent::TouchUpInside, guarded(this, [this](Control&) {
        if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
    }));
}

std::string SearchBar::text() const { return field_->text(); }
void SearchBar::setText(std::string text) { field_->setText(std::move(text)); }
void SearchBar::setPlaceholder(std::string placeholder) { field_->setPlaceholder(std::move(placeholder)); }

void SearchBar::setCancelTitle(const std::string& title, double fontSize) {
    cancel_->setTitle(title);
    cancel_->titleLabel()->setFont(Font::systemFontOfSize(fontSize));
}

bool SearchBar::showsCancelButton() const { return !cancel_->isHidden(); }

void SearchBar::setShowsCancelButton(bool shows) {
    cancel_->setHidden(!shows);
    setNeedsLayout();
}

// The field holds the keyboard focus, so giving it up is passed on.
bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }

void SearchBar::layoutSubviews() {
    const Rect b = bounds();
    const double room = showsCancelButton() ? kCancelWidth : 0;
    // With the button in a 320 wide bar, the field is 254 wide and ends at 262, where the 50 wide
    // button starts. Without it the field gets 304 and the button shrinks to zero width.
    field_->setFrame(Rect(8, 6, b.width() - 16 - room, b.height() - 12));
    cancel_->setFrame(Rect(b.width() - 8 - room, 6, room, b.height() - 12));
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    // Changed before the delegate hears, so the delegate can still override the button's
    // visibility.
    if (showsCancelWhileEditing) setShowsCancelButton(true);
    if (auto d = delegate()) d->searchBarTextDidBeginEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField&) {
    if (showsCancelWhileEditing) setShowsCancelButton(false);
    if (auto d = delegate()) d->searchBarTextDidEndEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    // The search key only tells the delegate; editing isn't ended here, so an owner that wants
    // that calls resignFirstResponder.
    if (auto d = delegate()) d->searchBarSearchButtonClicked(*this);
    return false;
}

}  // namespace hv
