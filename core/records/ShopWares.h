#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/BaseProperties.h"
#include "core/records/GrouponCategory.h"
#include "core/records/ShopInfo.h"
#include "core/records/WaresSetType.h"

// One ware (deal) of a mall shop: sold at a preferential price and used in the shop
// within its validity. Ware rows and pages, favourites, home adverts and ware orders
// read this one record. The lists stay the server's raw records until a screen reads
// them typed.
struct ShopWares : BaseProperties {
    std::optional<long long> shopWaresId;
    std::optional<long long> shopInfoId;
    std::string categoryNo;
    ShopInfo shop;
    std::string waresName;
    std::optional<double> waresOldPrice;   // yuan, shown struck through
    std::optional<double> waresPrefPrice;  // yuan a buyer pays for one
    std::optional<double> qelDiscount;
    std::optional<double> clickNum;
    std::string refuseReason;
    std::optional<double> fiveStarGrade;  // 0 to 5
    std::string validDateStart;           // the server's date texts
    std::string validDateEnd;
    std::string consumeDateDesc;
    std::string usageRule;
    std::string characterFlag;
    std::string tags;
    std::optional<long long> imgGroupNo;
    std::string state;
    std::optional<double> saleNum;
    std::optional<GrouponCategory> grouponCategory;
    hv::Json shopInfo;      // the selling shop as a list of one, where a page sets it
    hv::Json imgInfos;      // older picture records; see ImgInfo::coverOf
    hv::Json imgInfoWares;  // newer picture records; see imgUrl
    hv::Json types;         // raw set menus; see setMenus
    hv::Json waresCommets;
    std::string descFileUrl;

    // No "imgUrl" member: the cover is always worked out from `imgInfoWares`, so a
    // value the server sends under that key is never shown.
    HV_RECORD_DERIVED(ShopWares, BaseProperties, shopWaresId, shopInfoId, categoryNo, shop, waresName, waresOldPrice,
                      waresPrefPrice, qelDiscount, clickNum, refuseReason, fiveStarGrade, validDateStart,
                      validDateEnd, consumeDateDesc, usageRule, characterFlag, tags, imgGroupNo, state, saleNum,
                      grouponCategory, shopInfo, imgInfos, imgInfoWares, types, waresCommets, descFileUrl)

    // The cover's full address: the first of `imgInfoWares` marked "Y", else the first
    // of them; empty without pictures.
    std::string imgUrl() const;
    // The set menus with their items, in the answer's order.
    std::vector<WaresSetType> setMenus() const;
};
