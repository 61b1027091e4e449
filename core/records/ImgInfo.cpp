#include "core/records/ImgInfo.h"

#include "core/DownloadAddress.h"

std::string ImgInfo::fullImgUrl() const { return DownloadAddress::of(imgUrl); }
std::string ImgInfo::fullSmallImgUrl() const { return DownloadAddress::of(smallImgUrl); }
std::string ImgInfo::fullMiddleImgUrl() const { return DownloadAddress::of(middleImgUrl); }

std::optional<ImgInfo> ImgInfo::coverOf(const hv::Json& imgInfos) {
    for (auto& img : hv::recordsFromJson<ImgInfo>(imgInfos))
        if (img.isCoverImg == "Y") return img;
    return std::nullopt;
}

std::string ImgInfo::firstUrlOf(const hv::Json& imgInfos) {
    if (!imgInfos.is_array() || imgInfos.empty()) return {};
    auto first = hv::recordFromJson<ImgInfo>(imgInfos.front());
    return first.imgUrl.empty() ? std::string() : first.fullImgUrl();
}
