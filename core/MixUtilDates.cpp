// Dates and durations.
#include "core/MixUtil.h"
#include "core/CampusCalendar.h"
#include "core/ServerDate.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"

namespace {

// Each call makes its own formatter (the platform caches the heavy part).
hv::DateFormatter formatter(std::string_view pattern) {
    return hv::DateFormatter(std::string(pattern), hv::Locale("zh_Hans_cn"), hv::TimeZone::device());
}

}  // namespace

std::optional<hv::Date> MixUtil::convertStringToDate(std::string_view text) { return ServerDate(text).date(); }

std::optional<hv::Date> MixUtil::convertStringToDate(std::string_view text, std::string_view fmt) {
    // The pattern is read in the device's zone; the shift comes afterwards and applies only to
    // text that parsed.
    auto date = formatter(fmt).parse(text);
    if (!date) return std::nullopt;
    return CampusCalendar::wallClock(*date);
}

std::string MixUtil::convertDateToSimpleString(const std::optional<hv::Date>& date) {
    return convertDateToString(date, "yyyy/MM/dd");
}

std::string MixUtil::convertDateToString(const std::optional<hv::Date>& date, std::string_view fmtString) {
    if (!date) return {};
    return formatter(fmtString).format(*date);
}

std::string MixUtil::convertDateStringToOtherString(std::string_view text) { return ServerDate(text).dayAndTime(); }

hv::DateComponents MixUtil::convertDateComponentsFromDate(hv::Date date) {
    return hv::Calendar(hv::TimeZone::device()).components(date);
}

// This is a shifted date, not the true instant, so compare it only with dates shifted the same
// way, such as those convertStringToDate returns for a given format.
hv::Date MixUtil::getLocalNowDate() { return CampusCalendar::wallClock(hv::Date::now()); }

// Zero hours and minutes are left out but seconds always appear: 3605 gives "1小時5秒" and 0 gives
// "0秒". Hours do not roll into days, so 90000 gives "25小時0秒".
std::string MixUtil::getTimeLength(std::int32_t seconds) {
    std::string text;
    if (seconds / 3600 != 0) text += std::to_string(seconds / 3600) + "小時";
    // The remainder keeps the sign of a negative input, so -61 gives "-1分鐘-1秒".
    std::int32_t rest = seconds % 3600;
    if (rest / 60 != 0) text += std::to_string(rest / 60) + "分鐘";
    text += std::to_string(rest % 60) + "秒";
    return text;
}
