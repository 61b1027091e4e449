#pragma once
#include <memory>

#include "platform/ui/Button.h"

// The home page's message button: an envelope picture with a red dot when there are
// unread messages.
class MsgButton : public hv::Button {
public:
    MsgButton();
    void showBadge();
    void hideBadge();
    bool isBadgeShown() const;

private:
    std::shared_ptr<hv::View> badge_;
};
