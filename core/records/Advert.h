#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// An advert of the home carousel. Its tap target is `advertAndroidPath`: a kind
// ("pub", "wares" or "shop"), "|" and the id of the record.
struct Advert : BaseProperties {
    std::optional<long long> advertId;
    std::string advertTitle;
    std::optional<long long> imgGroupNo;
    std::string advertIosPath;      // carried, not read
    std::string advertAndroidPath;
    std::string advertStartDate;    // server date text, not read
    std::string advertEndDate;
    std::string advertLink;         // carried, not read
    hv::Json imgInfos;              // raw picture records (ImgInfo)

    HV_RECORD_DERIVED(Advert, BaseProperties, advertId, advertTitle, imgGroupNo, advertIosPath, advertAndroidPath,
                      advertStartDate, advertEndDate, advertLink, imgInfos)
};
