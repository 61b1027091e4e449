/*
 * Ties a spinner's visibility to its animating flag and its hidesWhenStopped setting, and gives it
 * a fixed size by style.
 */
#include "platform/ui/ActivityIndicator.h"

namespace hv {

ActivityIndicator::ActivityIndicator(Style style) : style_(style) {
    Size s = sizeThatFits({});
    setFrame(Rect(0, 0, s.width, s.height));
    setHidden(true);
    if (style == Style::Gray) color_ = Color::gray();
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    // A running spinner stays visible; on a stopped one the change shows at once, so passing false
    // reveals it.
    if (!animating_) setHidden(h);
}

Size ActivityIndicator::sizeThatFits(Size) const {
    return style_ == Style::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

}  // namespace hv
