#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"
#include "core/records/ShopInfo.h"

// One ware (deal) of a mall shop, as the frame's pages read it (the favourites list
// and the home page's adverts).
struct ShopWares : BaseProperties {
    std::optional<long long> shopWaresId;
    std::optional<long long> shopInfoId;
    ShopInfo shop;
    std::string waresName;
    std::optional<double> waresOldPrice;
    std::optional<double> waresPrefPrice;
    hv::Json imgInfos;  // raw picture records; see ImgInfo::coverOf

    HV_RECORD_DERIVED(ShopWares, BaseProperties, shopWaresId, shopInfoId, shop, waresName, waresOldPrice,
                      waresPrefPrice, imgInfos)
};
