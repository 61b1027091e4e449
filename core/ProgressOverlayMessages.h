#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace hv {
class ProgressOverlay;
}

// The app's messages on the platform's progress overlay: one panel colour, the
// success and error icons, and the timing rule — a text under 13 characters (UTF-16
// units) is the title and hides after 1.5 s, a longer one is the detail text and
// hides after 4.0 s.
class ProgressOverlayMessages {
public:
    static void show(const std::string& text, const std::string& icon, hv::ViewPtr view);
    static void showSuccess(const std::string& text, hv::ViewPtr toView = nullptr);
    static void showError(const std::string& text, hv::ViewPtr toView = nullptr);
    // The busy overlay: activity indicator, the text as title, dimmed background; stays
    // until hidden.
    static std::shared_ptr<hv::ProgressOverlay> showMessage(const std::string& text, hv::ViewPtr toView = nullptr);

    static constexpr std::size_t kTitleLimit = 13;
    static constexpr double kShortDelay = 1.5;
    static constexpr double kLongDelay = 4.0;
};
