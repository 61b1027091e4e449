#include "platform/ui/ActionSheet.h"

#include <algorithm>

namespace hv {
namespace {

std::vector<std::shared_ptr<ActionSheet>>& shown() {
    static std::vector<std::shared_ptr<ActionSheet>> sheets;
    return sheets;
}

}  // namespace

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::string cancelButtonTitle, std::string destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(std::move(delegate)) {
    if (!destructiveButtonTitle.empty()) {
        destructiveIndex_ = 0;
        buttons_.push_back(std::move(destructiveButtonTitle));
    }
    for (auto& t : otherButtonTitles) buttons_.push_back(std::move(t));
    if (!cancelButtonTitle.empty()) {
        cancelIndex_ = numberOfButtons();
        buttons_.push_back(std::move(cancelButtonTitle));
    }
}

ActionSheet::ActionSheet(std::string title, std::string cancelButtonTitle, std::string destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles, Handler handler)
    : ActionSheet(std::move(title), std::weak_ptr<ActionSheetDelegate>(), std::move(cancelButtonTitle),
                  std::move(destructiveButtonTitle), std::move(otherButtonTitles)) {
    onClick = std::move(handler);
}

int ActionSheet::addButtonWithTitle(std::string title) {
    if (cancelIndex_ < 0) {
        buttons_.push_back(std::move(title));
        return numberOfButtons() - 1;
    }
    buttons_.insert(buttons_.begin() + cancelIndex_, std::move(title));
    return cancelIndex_++;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)] : std::string();
}

int ActionSheet::firstOtherButtonIndex() const {
    int first = destructiveIndex_ == 0 ? 1 : 0;
    return first < numberOfButtons() && first != cancelIndex_ ? first : -1;
}

void ActionSheet::showInView(const ViewPtr& view) {
    shownIn_ = view;
    auto self = std::static_pointer_cast<ActionSheet>(shared_from_this());
    auto& list = shown();
    if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
    setHidden(false);
}

bool ActionSheet::isVisible() const {
    auto& list = shown();
    return std::any_of(list.begin(), list.end(), [&](auto& s) { return s.get() == this; });
}

bool ActionSheet::tapButtonAtIndex(int index) {
    if (!isVisible() || index < 0 || index >= numberOfButtons()) return false;
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
    if (onClick) onClick(*this, index);
    dismissWithClickedButtonIndex(index, true);
    return true;
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
    if (!isVisible()) return;
    auto keep = std::static_pointer_cast<ActionSheet>(shared_from_this());
    if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
    std::erase(shown(), keep);
    setHidden(true);
    if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() { return shown(); }

void ActionSheet::dismissAllForTesting() { shown().clear(); }

}  // namespace hv
