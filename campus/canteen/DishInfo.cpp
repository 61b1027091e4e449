/*
 * Derives display texts and picture addresses from a dish's raw fields and keeps its praise count
 * and praise id changing together.
 */
#include "campus/canteen/DishInfo.h"

#include <algorithm>

#include "core/DownloadAddress.h"
#include "platform/foundation/Text.h"

std::string DishInfo::mealText(const std::string& dishType) {
    std::string text;
    for (char code : dishType) {
        const char* name = code == 'A' ? "早餐" : code == 'B' ? "午餐" : code == 'C' ? "晚餐" : code == 'D' ? "夜宵" : nullptr;
        // Skipped before the space is added, so "AXC" gives "早餐 晚餐" with a single space.
        if (!name) continue;
        if (!text.empty()) text += ' ';
        text += name;
    }
    return text;
}

std::string DishInfo::smallPictureUrl() const {
    return smallImgUrl.empty() ? std::string() : DownloadAddress::of(smallImgUrl);
}

std::string DishInfo::largePictureUrl() const {
    return imgUrl && !imgUrl->empty() ? DownloadAddress::of(*imgUrl) : std::string();
}

std::string DishInfo::createDay() const {
    // Shorter text holds no full day; "2024-05-01 08:00:00" becomes "2024.05.01".
    if (createDate.size() < 10) return {};
    std::string day(hv::Text::leadingBytes(createDate, 10));
    std::replace(day.begin(), day.end(), '-', '.');
    return day;
}

void DishInfo::praised(long long praiseId) {
    priseCount = praiseCount() + 1;
    userPraiseId = praiseId;
}

// Clearing the id is what makes isPraised false again.
void DishInfo::withdrawn() {
    // A count never shows below zero, whatever the server sent before.
    priseCount = std::max(0LL, praiseCount() - 1);
    userPraiseId.reset();
}
