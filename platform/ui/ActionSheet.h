#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {

class ActionSheet;

// Every operation is optional.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet& sheet, int buttonIndex) {}
    virtual void willDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) {}
    virtual void didDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) {}
};

// A list of choices rising from the bottom. Button order follows the platform: the
// destructive button first, then the others, then the cancel button last.
class ActionSheet : public View {
public:
    using Handler = std::function<void(ActionSheet&, int buttonIndex)>;

    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate, std::string cancelButtonTitle,
                std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    // The closure form.
    ActionSheet(std::string title, std::string cancelButtonTitle, std::string destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles, Handler onClick);
    const char* kind() const override { return "ActionSheet"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { delegate_ = std::move(d); }
    Handler onClick;

    // Added buttons go before the cancel button, which stays last.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }            // -1 when none
    int destructiveButtonIndex() const { return destructiveIndex_; }  // -1 when none
    int firstOtherButtonIndex() const;

    // Shows the sheet over `view` (kept only as the place it was shown from).
    void showInView(const ViewPtr& view);
    bool isVisible() const;
    bool tapButtonAtIndex(int index);
    void dismissWithClickedButtonIndex(int index, bool animated);

    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    static void dismissAllForTesting();

private:
    std::string title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttons_;
    int cancelIndex_ = -1, destructiveIndex_ = -1;
    std::weak_ptr<View> shownIn_;
};

}  // namespace hv
