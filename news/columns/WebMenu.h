#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/BaseProperties.h"
#include "platform/foundation/Json.h"

// One announcement column. Its members are the server's keys; archived to the column
// files and sent back to the server in the same key-value form, absent members left out.
struct WebMenu : BaseProperties {
    static constexpr const char* kNewestMenuNo = "Z9999";

    std::optional<long long> menuId;
    std::string menuNo;    // the key pages, editor buttons and lists know a column by
    std::string menuName;  // shown in the bar and the editor
    std::optional<long long> parentMenuId;
    std::string htmlNo;
    std::string htmlType;
    std::string menuWebUrl;
    std::string htmlUrl;
    std::string nomalImage;
    std::string helightImage;
    std::optional<double> menuWidth;  // width of the column's bar button
    std::optional<double> frameX;     // right edge of that button in the bar
    std::optional<bool> userMenu;     // in a check answer: chosen (set) or optional
    hv::Json htmlDocList;
    HV_RECORD_DERIVED(WebMenu, BaseProperties, menuId, menuNo, menuName, parentMenuId, htmlNo, htmlType, menuWebUrl,
                      htmlUrl, nomalImage, helightImage, menuWidth, frameX, userMenu, htmlDocList)

    std::string normalImageName() const { return nomalImage.empty() ? "normal.png" : nomalImage; }
    std::string highlightImageName() const { return helightImage.empty() ? "helight.png" : helightImage; }
    bool isUserMenu() const { return userMenu.value_or(false); }
    bool isNewest() const { return menuNo == kNewestMenuNo; }

    // The newest column ("最新"), made on the device and always first in the bar.
    static WebMenu newest();
    // Column records of an answer's list; anything that is not a record is skipped.
    static std::vector<WebMenu> listFrom(const hv::Json* list);
    // The list as the server takes it: key-value records without the newest column.
    static hv::Json toServer(const std::vector<WebMenu>& menus);
};
