#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"

namespace hv {

class View;

// What a controller shows in the navigation bar while it is on top: a title (or a
// title view), bar buttons on either side, and the back button it lends to the
// controller pushed above it.
class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> v) { titleView_ = std::move(v); }

    const std::vector<BarButtonItemPtr>& leftBarButtonItems() const { return left_; }
    const std::vector<BarButtonItemPtr>& rightBarButtonItems() const { return right_; }
    void setLeftBarButtonItems(std::vector<BarButtonItemPtr> items) { left_ = std::move(items); }
    void setRightBarButtonItems(std::vector<BarButtonItemPtr> items) { right_ = std::move(items); }
    // The first item of a side, or null; setting null clears the side.
    BarButtonItemPtr leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    BarButtonItemPtr rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setLeftBarButtonItem(BarButtonItemPtr item) { left_.clear(); if (item) left_.push_back(std::move(item)); }
    void setRightBarButtonItem(BarButtonItemPtr item) { right_.clear(); if (item) right_.push_back(std::move(item)); }

    // The back button shown on the next controller's bar (its action is always a pop).
    const BarButtonItemPtr& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(BarButtonItemPtr item) { back_ = std::move(item); }
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool h) { hidesBack_ = h; }
    // Left items normally replace the back button; with this set both are shown.
    bool leftItemsSupplementBackButton() const { return supplementBack_; }
    void setLeftItemsSupplementBackButton(bool s) { supplementBack_ = s; }

private:
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<BarButtonItemPtr> left_, right_;
    BarButtonItemPtr back_;
    bool hidesBack_ = false;
    bool supplementBack_ = false;
};

}  // namespace hv
