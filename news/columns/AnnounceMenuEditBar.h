#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class Button;
class Label;
}  // namespace hv

// The editor's title bar, over the column bar while the editor is open: a label and
// the button whose selected state is sorting mode.
class AnnounceMenuEditBar : public hv::View {
public:
    static constexpr const char* kSortNotification = "sortBtnClick";

    static std::shared_ptr<AnnounceMenuEditBar> make(hv::Rect frame);
    explicit AnnounceMenuEditBar(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "AnnounceMenuEditBar"; }

    // Switches sorting mode and tells the editor ("sortBtnClick" with the button).
    void dealButtonClick(hv::Button& button);
    // Ends sorting mode when it is on.
    void resetMenu();
    bool isSorting() const;

    std::shared_ptr<hv::Label> titleLabel;
    std::shared_ptr<hv::Button> dealButton;
};
