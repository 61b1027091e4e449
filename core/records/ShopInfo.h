#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"
#include "core/records/GrouponCategory.h"

// A shop of the group-buying mall: the mall's lists and pages, the favourites list,
// the home page's adverts and the message centre all read this one record. The list
// fields keep the server's records raw until a screen needs them typed.
struct ShopInfo : BaseProperties {
    std::optional<long long> shopInfoId;
    std::string categoryNo;
    std::string categoryName;
    std::string shopName;
    std::string addressProvince;
    std::string addressCity;
    std::string addressCounty;
    std::string addressDetail;
    std::optional<double> fiveStarGrade;  // 0 to 5
    std::string telephone_1;
    std::string telephone_2;
    std::string telephone1;
    std::string telephone2;
    std::optional<double> latitude;  // degrees
    std::optional<double> longitude;
    std::optional<double> velanRate;
    std::optional<double> empDiscount;  // in tenths of the full price (8.5: 85 %)
    std::string state;
    std::string circleNo;
    std::optional<double> countCommets;
    std::string remark;
    std::string characterFlag;
    std::optional<long long> imgGroupNo;
    std::string tags;
    hv::Json shopWaresLists;  // raw ware records
    hv::Json imgInfos;        // raw picture records; see ImgInfo::coverOf
    hv::Json imgInfo;         // raw picture records of the shop page's carousel
    std::optional<GrouponCategory> grouponCategory;
    std::string imgUrl;  // relative to the server's download folder
    std::optional<double> lowestPrice;  // yuan

    HV_RECORD_DERIVED(ShopInfo, BaseProperties, shopInfoId, categoryNo, categoryName, shopName, addressProvince,
                      addressCity, addressCounty, addressDetail, fiveStarGrade, telephone_1, telephone_2, telephone1,
                      telephone2, latitude, longitude, velanRate, empDiscount, state, circleNo, countCommets, remark,
                      characterFlag, imgGroupNo, tags, shopWaresLists, imgInfos, imgInfo, grouponCategory, imgUrl,
                      lowestPrice)
};
