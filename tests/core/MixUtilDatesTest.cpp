/*
 * Checks how MixUtil turns text into instants and back while the device time zone is switched
 * between GMT, Shanghai and New York. A helper sets the zone for one scope and puts the old one
 * back, because the zone is shared by the whole process. Expected instants are seconds since 1970,
 * built from one fixed midnight. The last two tests cover the shifted "local now", read from a
 * manual clock, and the wording of durations.
 */
#include <gtest/gtest.h>

#include "core/MixUtil.h"
#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"

namespace {

// 2016-05-01 00:00 GMT
constexpr double kMay1 = 1462060800;

// Reads the current zone before replacing it and restores it at scope end. It must be a named
// variable: a temporary would put the old zone back at once.
struct DeviceZone {
    explicit DeviceZone(const char* id) : previous(hv::TimeZone::device().name()) { hv::TimeZone::setDevice(id); }
    ~DeviceZone() { hv::TimeZone::setDevice(previous); }
    std::string previous;
};

// A missing date becomes -1, so a failed parse shows up as a wrong number instead of reading an
// empty optional.
double seconds(const std::optional<hv::Date>& d) { return d ? d->timeIntervalSince1970() : -1; }

}  // namespace

TEST(MixUtilDatesTest, PatternParseIsMovedForwardByTheShanghaiOffsetInEitherDeviceZone) {
    {
        DeviceZone zone("GMT");  // the only zone where midnight becomes 08:00 GMT
        EXPECT_EQ(seconds(MixUtil::convertStringToDate("2016-05-01", "yyyy-MM-dd")), kMay1 + 8 * 3600);
        EXPECT_EQ(seconds(MixUtil::convertStringToDate("2016-05-01T00:00:00")), kMay1);
    }
    {
        DeviceZone zone("Asia/Shanghai");  // midnight in China is 16:00 GMT the day before
        // Midnight here is kMay1 - 28800, and the pattern form adds 28800 again, giving kMay1. The
        // form without a pattern adds nothing.
        EXPECT_EQ(seconds(MixUtil::convertStringToDate("2016-05-01", "yyyy-MM-dd")), kMay1);
        EXPECT_EQ(seconds(MixUtil::convertStringToDate("2016-05-01T00:00:00")), kMay1 - 8 * 3600);
        EXPECT_EQ(MixUtil::convertDateToString(hv::Date::fromTimeIntervalSince1970(kMay1), "yyyy-MM-dd HH:mm"),
                  "2016-05-01 08:00");
    }
    for (const char* bad : {"", "2016-13-45", "2016/05/01", "2016-05-01T08:00"}) {
        EXPECT_FALSE(MixUtil::convertStringToDate(bad, "yyyy-MM-dd")) << bad;
        EXPECT_FALSE(MixUtil::convertStringToDate(bad)) << bad;
    }
}

TEST(MixUtilDatesTest, ServerTextIsRewrittenAndSplitInTheDeviceZone) {
    DeviceZone zone("America/New_York");
    EXPECT_EQ(MixUtil::convertDateStringToOtherString("2016-05-01T08:09:10"), "2016-05-01 08:09:10");
    EXPECT_EQ(MixUtil::convertDateStringToOtherString("yesterday"), "");
    // 23:30 in New York is already 2 May in GMT, so the expected 1 May needs both the parse and
    // the format to use the device zone.
    EXPECT_EQ(MixUtil::convertDateToSimpleString(MixUtil::convertStringToDate("2016-05-01T23:30:00")), "2016/05/01");
    EXPECT_EQ(MixUtil::convertDateToSimpleString(std::nullopt), "");
    EXPECT_EQ(MixUtil::convertDateToString(std::nullopt, "yyyy"), "");
    // 2016-05-01 02:00 GMT is still Saturday 30 April in New York.
    auto parts = MixUtil::convertDateComponentsFromDate(hv::Date::fromTimeIntervalSince1970(kMay1 + 7200));
    EXPECT_EQ(parts.year, 2016);
    EXPECT_EQ(parts.month, 4);
    EXPECT_EQ(parts.day, 30);
    // Weekdays count from Sunday as 1, so Saturday is 7.
    EXPECT_EQ(parts.weekday, 7);
}

TEST(MixUtilDatesTest, LocalNowIsTheClockMovedByEightHours) {
    hv::ManualClockScope scope;
    scope.clock().setWallNow(hv::WallTime(std::chrono::seconds(static_cast<long long>(kMay1))));
    EXPECT_EQ(MixUtil::getLocalNowDate().timeIntervalSince1970(), kMay1 + 8 * 3600);
}

TEST(MixUtilDatesTest, DurationTexts) {
    // Seconds are written even when zero, while zero minutes are left out after hours (3605).
    // Hours don't roll over into days: 90061 = 25 * 3600 + 60 + 1.
    const std::pair<std::int32_t, const char*> cases[] = {
        {3725, "1小時2分鐘5秒"}, {3605, "1小時5秒"}, {59, "59秒"}, {0, "0秒"},
        {60, "1分鐘0秒"},        {7200, "2小時0秒"}, {90061, "25小時1分鐘1秒"},
    };
    for (auto [s, text] : cases) EXPECT_EQ(MixUtil::getTimeLength(s), text) << s;
}
