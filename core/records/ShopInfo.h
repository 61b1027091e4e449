#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// A shop of the group-buying mall, as the frame's pages read it (the favourites list
// and the home page's adverts). The mall reads more of the record; its fields join
// this list when it needs them.
struct ShopInfo : BaseProperties {
    std::optional<long long> shopInfoId;
    std::string shopName;
    std::string addressProvince;
    std::string addressCity;
    std::string addressCounty;
    std::string addressDetail;
    hv::Json imgInfos;  // raw picture records; see ImgInfo::coverOf

    HV_RECORD_DERIVED(ShopInfo, BaseProperties, shopInfoId, shopName, addressProvince, addressCity, addressCounty,
                      addressDetail, imgInfos)
};
