/*
 * Builds a sheet's button list and keeps the cancel and destructive indices in step with it, while
 * showing, tapping and dismissing go through ShownModals. The constructors lay the buttons out
 * once, and later additions go through addButtonWithTitle. Indices are positions in buttons_, so a
 * caller must read the cancel index again after adding a button.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/ShownModals.h"

namespace hv {

namespace {
using ShownSheets = ShownModals<ActionSheet>;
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
        // Taken before the push, so the count is the position the cancel button is about to get:
        // after a destructive button and two others it is 3.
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
    // The new title takes the cancel button's position and the cancel button moves up one: with
    // cancel at 3, this returns 3 and leaves cancelIndex_ at 4. A destructive button at 0 is never
    // shifted.
    buttons_.insert(buttons_.begin() + cancelIndex_, std::move(title));
    return cancelIndex_++;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)] : std::string();
}

int ActionSheet::firstOtherButtonIndex() const {
    int first = destructiveIndex_ == 0 ? 1 : 0;
    // With just a destructive and a cancel button, first is 1, which is also cancelIndex_, so the
    // result is -1.
    return first < numberOfButtons() && first != cancelIndex_ ? first : -1;
}

void ActionSheet::showInView(const ViewPtr& view) {
    shownIn_ = view;
    ShownSheets::show(*this);
}

bool ActionSheet::isVisible() const { return ShownSheets::isShown(*this); }

bool ActionSheet::tapButtonAtIndex(int index) { return ShownSheets::tapButton(*this, index); }

void ActionSheet::dismissWithClickedButtonIndex(int index, bool) { ShownSheets::dismiss(*this, index); }

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() { return ShownSheets::all(); }

void ActionSheet::dismissAllForTesting() { ShownSheets::clear(); }

}  // namespace hv
