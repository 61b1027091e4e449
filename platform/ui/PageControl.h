#pragma once
#include "platform/ui/Control.h"

namespace hv {

// The dots under a carousel.
class PageControl : public Control {
public:
    using Control::Control;
    const char* kind() const override { return "PageControl"; }
    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    // Clamped to the pages.
    void setCurrentPage(int p);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool h) { hidesForSinglePage_ = h; }
    // Whether the dots show: none for no pages, none for one when hidesForSinglePage.
    bool showsDots() const { return pages_ > 1 || (pages_ == 1 && !hidesForSinglePage_); }
    Color pageIndicatorTintColor() const { return dotTint_; }
    void setPageIndicatorTintColor(Color c) { dotTint_ = c; }
    Color currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(Color c) { currentTint_ = c; }
    Size sizeForNumberOfPages(int n) const { return {n > 0 ? 16.0 * n - 9 : 0, 37}; }

private:
    int pages_ = 0, current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dotTint_ = Color{1, 1, 1, 0.2}, currentTint_ = Color::white();
};

}  // namespace hv
