/*
 * Turns a member record into the texts and the picture that screens show, leaving out missing
 * fields or putting a fallback in their place. The description line is put together from the
 * smaller text helpers, which return an empty string or nothing to mean "leave this out". For
 * pictures, an ordered address list is built first and then tried one asynchronous load at a time,
 * with the default picture as the last resort.
 */
#include "matchmaking/records/MemberLook.h"

#include "core/DownloadAddress.h"
#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"

std::string MemberLook::sexWord(const std::string& sex) {
    if (sex == "0") return "女";
    if (sex == "1") return "男";
    return {};
}

// Months and days play no part: for a birthday in December 2000 the result is 25 from the first
// day of 2025.
std::optional<long> MemberLook::age(const DatingMember& member, hv::Date now) {
    if (member.datBir.empty()) return std::nullopt;
    auto birthday = MixUtil::convertStringToDate(member.datBir);
    if (!birthday) return std::nullopt;
    // This year is the campus's; the birthday's year is as the server wrote it.
    return long(CampusCalendar::calendar().components(now).year - MixUtil::convertDateComponentsFromDate(*birthday).year);
}

std::string MemberLook::heightText(const DatingMember& member) {
    return member.height ? std::to_string(*member.height) + "cm" : std::string();
}

// With sex "1", an age of 25, a height of 175 and no star sign the line is "男\t25歲\t175cm\t"; the
// last tab stays.
std::string MemberLook::descriptionLine(const DatingMember& member, hv::Date now) {
    std::string line;
    auto add = [&](const std::string& item) {
        if (!item.empty()) line += item + "\t";
    };
    add(sexWord(member.sex));
    if (auto years = age(member, now)) add(std::to_string(*years) + "歲");
    add(heightText(member));
    add(member.constellationName);
    return line;
}

std::string MemberLook::numberAndName(const DatingMember& member) {
    if (member.empNo.empty() || member.empName.empty()) return kNoData;
    return member.empNo + "-" + member.empName;
}

std::string MemberLook::name(const DatingMember& member) {
    return member.empName.empty() ? std::string(kNoData) : member.empName;
}

std::string MemberLook::likeCount(const DatingMember& member) { return std::to_string(member.likeNum.value_or(0)); }

std::string MemberLook::defaultPicture(const std::string& sex) { return sex == "0" ? "woman.png" : "man.png"; }

// A cover whose path for the wanted size is empty is skipped, not replaced by its other size. The
// result can be empty, which loadPicture handles.
std::vector<std::string> MemberLook::pictureAddresses(const DatingMember& member, Size size) {
    std::vector<std::string> out;
    if (member.coverImgInfo) {
        const ImgInfo& cover = *member.coverImgInfo;
        std::string path = size == Size::Small ? cover.smallImgUrl : cover.imgUrl;
        if (!path.empty()) out.push_back(DownloadAddress::of(path));
    }
    if (!member.userImgPath.empty()) out.push_back(DownloadAddress::of(member.userImgPath));
    return out;
}

namespace {
// Each failed load calls this again with the next index. With two addresses that both fail, next
// goes 0, 1, 2, and 2 equals the size, so the default picture ends the chain. The list is shared
// so that the callbacks copy a pointer and not the strings.
void loadFrom(std::shared_ptr<std::vector<std::string>> addresses, std::size_t next, std::string fallback,
              MemberLook::PictureArrived done) {
    if (next >= addresses->size()) return done(hv::Image::named(fallback), std::string());
    const std::string address = (*addresses)[next];
    hv::ImageLoader::shared().loadImage(address, [=](hv::ImagePtr image) {
        if (image) return done(image, address);
        loadFrom(addresses, next + 1, fallback, done);
    });
}
}  // namespace

void MemberLook::loadPicture(const DatingMember& member, Size size, PictureArrived done) {
    // The addresses and the fallback name are worked out before loading starts, so the member need
    // not outlive the load.
    auto addresses = std::make_shared<std::vector<std::string>>(pictureAddresses(member, size));
    loadFrom(addresses, 0, defaultPicture(member.sex), std::move(done));
}
