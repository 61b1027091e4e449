#pragma once
#include <memory>

#include "platform/ui/BarButtonItem.h"

// The bar's search sign (the system's magnifier), which a person hears by the app's own
// word for search, "搜索", as the canteen's search button reads.
class SearchBarButton {
public:
    static std::shared_ptr<hv::BarButtonItem> make(hv::BarButtonItem::Action action);
};
