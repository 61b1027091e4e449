/*
 * Keeps the current page within the page count, whichever of the two is set.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace hv {

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    // Shrinking to 3 pages while on page 4 moves to page 2.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int p) { current_ = std::clamp(p, 0, std::max(0, pages_ - 1)); }

}  // namespace hv
