#include "platform/ui/AlertView.h"

#include <algorithm>

#include "platform/ui/TextField.h"

namespace hv {
namespace {

std::vector<std::shared_ptr<AlertView>>& shown() {
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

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
    return first < numberOfButtons() ? first : -1;
}

void AlertView::setAlertViewStyle(Style s) {
    style_ = s;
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
            fields_.back()->setSecureTextEntry(true);
            break;
    }
    for (auto& f : fields_) addSubview(f);
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(std::size_t index) const {
    return index < fields_.size() ? fields_[index] : nullptr;
}

void AlertView::show() {
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    auto& list = shown();
    if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
    setHidden(false);
}

bool AlertView::isVisible() const {
    auto& list = shown();
    return std::any_of(list.begin(), list.end(), [&](auto& a) { return a.get() == this; });
}

bool AlertView::tapButtonAtIndex(int index) {
    if (!isVisible() || index < 0 || index >= numberOfButtons()) return false;
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
    if (onClick) onClick(*this, index);
    dismissWithClickedButtonIndex(index, true);
    return true;
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    if (!isVisible()) return;
    auto keep = std::static_pointer_cast<AlertView>(shared_from_this());
    if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
    std::erase(shown(), keep);
    setHidden(true);
    endEditing(true);
    if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return shown(); }

void AlertView::dismissAllForTesting() { shown().clear(); }

}  // namespace hv
