#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One picture of a ware, shop, advert or member.
struct ImgInfo : BaseProperties {
    std::optional<long long> imgInfoId;
    std::optional<long long> imgGroupNo;
    std::string imgUrl;        // relative; see fullImgUrl
    std::string smallImgUrl;   // relative; see fullSmallImgUrl
    std::string middleImgUrl;  // relative; see fullMiddleImgUrl
    std::string isCoverImg;    // "Y" marks the cover picture of its group

    HV_RECORD_DERIVED(ImgInfo, BaseProperties, imgInfoId, imgGroupNo, imgUrl, smallImgUrl, middleImgUrl, isCoverImg)

    // Full addresses on the server's download folder (see HtmlDoc).
    std::string fullImgUrl() const;
    std::string fullSmallImgUrl() const;
    std::string fullMiddleImgUrl() const;

    // The cover of a record's raw list of picture records: the first whose
    // isCoverImg is "Y"; nothing when none is.
    static std::optional<ImgInfo> coverOf(const hv::Json& imgInfos);
    // The full address of the first picture of a raw list; empty when there is none
    // or it has no path (a row then keeps its placeholder and asks nothing).
    static std::string firstUrlOf(const hv::Json& imgInfos);
};
