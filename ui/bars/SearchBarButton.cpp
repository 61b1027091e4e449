/*
 * Wraps the caller's action in a system search item with a spoken label.
 */
#include "ui/bars/SearchBarButton.h"

std::shared_ptr<hv::BarButtonItem> SearchBarButton::make(hv::BarButtonItem::Action action) {
    auto item = hv::BarButtonItem::withSystemItem(hv::BarButtonItem::SystemItem::Search, std::move(action));
    item->setAccessibilityLabel("搜索");
    return item;
}
