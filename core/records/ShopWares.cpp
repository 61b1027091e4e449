#include "core/records/ShopWares.h"

#include "core/records/ImgInfo.h"

std::string ShopWares::imgUrl() const {
    if (auto cover = ImgInfo::coverOf(imgInfoWares)) return cover->imgUrl.empty() ? std::string() : cover->fullImgUrl();
    return ImgInfo::firstUrlOf(imgInfoWares);
}

std::vector<WaresSetType> ShopWares::setMenus() const { return hv::recordsFromJson<WaresSetType>(types); }
