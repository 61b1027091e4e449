#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// An announcement or other HTML document of the campus, with its pictures.
// `createDate` of the base is the publication time.
struct HtmlDoc : BaseProperties {
    std::optional<long long> htmlDocId;
    std::string menuNo;
    std::string tempFileName;
    std::string htmlType;
    std::string htmlNo;
    std::string htmlTitle;
    std::string htmlContentUrl;  // relative; see fullHtmlContentUrl
    std::string state;
    std::string roundup;
    std::string appendix;
    std::string sysNo;
    std::string source;
    std::optional<long long> imgGroupNo;
    std::string isTop;           // "N" not pinned, anything else pinned
    hv::Json imgs;               // raw picture records, held unchanged
    std::string imgUrl;          // returned as stored, no prefix
    std::string htmlContent;
    std::string smallImgUrl;     // relative; see fullSmallImgUrl
    std::string middleImgUrl;    // relative; see fullMiddleImgUrl

    HV_RECORD_DERIVED(HtmlDoc, BaseProperties, htmlDocId, menuNo, tempFileName, htmlType, htmlNo, htmlTitle,
                      htmlContentUrl, state, roundup, appendix, sysNo, source, imgGroupNo, isTop, imgs, imgUrl,
                      htmlContent, smallImgUrl, middleImgUrl)

    // Full addresses on the server's download folder. With an empty stored path the
    // result is the folder itself, whose last component has no dot: readers use
    // that to tell that there is no picture.
    std::string fullSmallImgUrl() const;
    std::string fullMiddleImgUrl() const;
    std::string fullHtmlContentUrl() const;
};
