/*
 * Checks the limit on sending codes: five per number in a sliding twelve hours, kept in one file
 * per number. Asking is also recording, since each accepted call uses up one of the five. A manual
 * clock moves time, so the order of calls and steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/MixUtil.h"
#include "platform/core/Clock.h"
#include "platform/foundation/Folders.h"
#include "tests/support/TempHome.h"

TEST(MixUtilSmsLimitTest, FiveCodesPerNumberInAnyTwelveHours) {
    hv::test::TempHome home;
    hv::ManualClockScope scope;
    auto& clock = scope.clock();
    auto later = [&clock](double s) {
        clock.setWallNow(clock.wallNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                               std::chrono::duration<double>(s)));
    };

    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(MixUtil::canOutnetSendCode("13800000000")) << i;
        later(600);  // the five sends are 10 minutes apart
    }
    EXPECT_FALSE(MixUtil::canOutnetSendCode("13800000000"));
    EXPECT_TRUE(MixUtil::canOutnetSendCode("13900000000"));  // another number has its own record

    // The loop already moved the clock by 3000 seconds, so this lands on 43200.
    later(43200 - 5 * 600);  // exactly 12 hours after the first: not yet "more than"
    EXPECT_FALSE(MixUtil::canOutnetSendCode("13800000000"));
    later(1);
    // The two refusals before this weren't recorded, or they would still fill the window now.
    EXPECT_TRUE(MixUtil::canOutnetSendCode("13800000000"));
    EXPECT_FALSE(MixUtil::canOutnetSendCode("13800000000"));  // the second send is still inside

    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(hv::Folders::applicationSupport()) /
                                        "13800000000.plist"));
}

TEST(MixUtilSmsLimitTest, AKeyThatIsNotAPlainNameIsRefused) {
    hv::test::TempHome home;
    // The key becomes a file name, so separators and dots could lead to another folder.
    for (const char* key : {"", "..", "../13800000000", "a/b"}) EXPECT_FALSE(MixUtil::canOutnetSendCode(key)) << key;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Library/13800000000.plist"));
}
