#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {

class Button;

// One choice of a pop-up menu: a picture and a caption.
struct PopMenuItem {
    std::string imageName;
    std::string title;
};

// A full-screen menu of picture buttons in a grid under a top view, springing in
// over the window. A choice calls the selection closure with the item and its
// position, then the menu closes; the close button or a tap on the dimmed
// background closes it without a choice. Sounds are named per item and optional.
class PopMenu : public View {
public:
    using Selection = std::function<void(const PopMenuItem& item, std::size_t index)>;
    static constexpr double kSpringDuration = 0.3;
    static constexpr int kColumns = 3;

    PopMenu(std::vector<PopMenuItem> items, ViewPtr topView, std::vector<std::string> sounds, Selection onSelect);
    const char* kind() const override { return "PopMenu"; }

    const std::vector<PopMenuItem>& items() const { return items_; }
    const ViewPtr& topView() const { return topView_; }
    const std::vector<std::shared_ptr<Button>>& itemButtons() const { return buttons_; }

    // Covers `host` (a window or a screen's view) and springs the items in.
    void showInView(const ViewPtr& host);
    // The user's choice; false when the index is out of range or the menu is closed.
    bool selectItemAtIndex(std::size_t index);
    void dismiss();
    bool isShown() const { return superview() != nullptr; }

    bool handleTap() override;

private:
    void build();
    std::vector<PopMenuItem> items_;
    ViewPtr topView_;
    std::vector<std::string> sounds_;
    Selection onSelect_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Button> closeButton_;
};

}  // namespace hv
