/*
 * Makes the newest column, reads column lists from answers, where a missing or non-array list
 * gives an empty one, and writes them for the server without the newest column.
 */
#include "news/columns/WebMenu.h"

WebMenu WebMenu::newest() {
    WebMenu menu;
    menu.menuNo = kNewestMenuNo;
    menu.menuName = "最新";
    return menu;
}

std::vector<WebMenu> WebMenu::listFrom(const hv::Json* list) {
    if (!list || !list->is_array()) return {};
    return hv::recordsFromJson<WebMenu>(*list);
}

hv::Json WebMenu::toServer(const std::vector<WebMenu>& menus) {
    hv::Json out = hv::Json::array();
    for (const auto& menu : menus)
        if (!menu.isNewest()) out.push_back(hv::recordToJson(menu));
    return out;
}
