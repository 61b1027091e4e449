#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {
class Button;
}

// A small 3 x 3 preview that shows a pattern (the lock's first drawing while it waits
// for the confirming one).
class GestureLockIndicator : public hv::View {
public:
    GestureLockIndicator();
    explicit GestureLockIndicator(hv::Rect frame);
    const char* kind() const override { return "GestureLockIndicator"; }

    // The nine dots in number order (tags 10001 to 10009).
    std::vector<std::shared_ptr<hv::Button>> buttonArray;

    // Selects exactly the dots of `pattern` (digits 1 to 9; others are skipped).
    void setPasswordString(const std::string& pattern);
    // The selected dots' numbers in ascending order.
    std::string selectedDots() const;

private:
    void initCircles();
};
