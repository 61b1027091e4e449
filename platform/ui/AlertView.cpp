/*
 * Holds an alert's texts, buttons and style-dependent text fields, and hands showing, tapping and
 * dismissing to ShownModals. A cancel button given at construction takes index 0 and later buttons
 * are appended, so an index, once handed out, stays valid. Choosing a style builds a new set of
 * fields, so fields should be fetched after the style is set.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/ShownModals.h"
#include "platform/ui/TextField.h"

namespace hv {

namespace {
using ShownAlerts = ShownModals<AlertView>;
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    if (!cancelButtonTitle.empty()) {
        buttons_.push_back(std::move(cancelButtonTitle));
        cancelIndex_ = 0;
    }
    for (auto& t : otherButtonTitles) buttons_.push_back(std::move(t));
}

AlertView::AlertView(std::string title, std::string message, std::string cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles, Handler handler)
    : AlertView(std::move(title), std::move(message), std::weak_ptr<AlertViewDelegate>(),
                std::move(cancelButtonTitle), std::move(otherButtonTitles)) {
    // The delegating constructor was given an empty delegate, so delegate() returns null here
    // until setDelegate is called, and the closure is set separately.
    onClick = std::move(handler);
}

int AlertView::addButtonWithTitle(std::string title) {
    buttons_.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)] : std::string();
}

int AlertView::firstOtherButtonIndex() const {
    int first = cancelIndex_ == 0 ? 1 : 0;
    // The bound check covers an alert with no other buttons: with cancel alone, first is 1 and the
    // count is 1, so the result is -1.
    return first < numberOfButtons() ? first : -1;
}

void AlertView::setAlertViewStyle(Style s) {
    style_ = s;
    // The old fields leave the list even when the same style is set again, so text typed into them
    // is not carried over to the new ones.
    fields_.clear();
    auto field = [] { return std::make_shared<TextField>(Rect(0, 0, 240, 24)); };
    switch (s) {
        case Style::Default: break;
        case Style::PlainTextInput: fields_.push_back(field()); break;
        case Style::SecureTextInput:
            fields_.push_back(field());
            fields_.back()->setSecureTextEntry(true);
            break;
        case Style::LoginAndPasswordInput:
            fields_.push_back(field());
            fields_.push_back(field());
            // The last field pushed is the password, at index 1; the login at index 0 stays
            // readable.
            fields_.back()->setSecureTextEntry(true);
            break;
    }
    for (auto& f : fields_) addSubview(f);
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(std::size_t index) const {
    // The index is unsigned, so one comparison is enough: a -1 passed in converts to a huge value
    // and gives null.
    return index < fields_.size() ? fields_[index] : nullptr;
}

void AlertView::show() { ShownAlerts::show(*this); }

bool AlertView::isVisible() const { return ShownAlerts::isShown(*this); }

bool AlertView::tapButtonAtIndex(int index) { return ShownAlerts::tapButton(*this, index); }

void AlertView::dismissWithClickedButtonIndex(int index, bool) { ShownAlerts::dismiss(*this, index); }

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return ShownAlerts::all(); }

void AlertView::dismissAllForTesting() { ShownAlerts::clear(); }

}  // namespace hv
