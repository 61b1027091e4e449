/*
 * Keeps one screen size for the whole program, with bounds always starting at the origin. Setting
 * it only stores the numbers and notifies nobody.
 */
#include "platform/ui/Screen.h"

namespace hv {

namespace {
constexpr Size kDefaultSize{375, 667};
Size gSize = kDefaultSize;
}  // namespace

Rect Screen::bounds() { return Rect(0, 0, gSize.width, gSize.height); }
Size Screen::mainSize() { return gSize; }
void Screen::setMainSize(double width, double height) { gSize = {width, height}; }
void Screen::resetForTesting() { gSize = kDefaultSize; }

}  // namespace hv
