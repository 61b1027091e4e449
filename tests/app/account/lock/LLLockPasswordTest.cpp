/*
 * Checks how LLLockPassword keeps one lock pattern and its remaining tries per user in the
 * standard defaults, using both its own calls and the raw value under the user's key. The current
 * user is whichever User was stored last, and switching it changes which record is read. Resetting
 * the defaults stands for an app restart: what is read afterwards must have been written to the
 * file.
 */
#include "app/account/lock/LLLockPassword.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/core/records/User.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

namespace {

class LLLockPasswordTest : public ::testing::Test {
protected:
    // The temporary home is a member and so exists before this body runs; the defaults are reset
    // and the user stored inside it. The destructor body resets them again before that home is
    // removed.
    LLLockPasswordTest() {
        hv::UserDefaults::resetStandardForTesting();
        actAs("A1001");
    }
    ~LLLockPasswordTest() override { hv::UserDefaults::resetStandardForTesting(); }
    static void actAs(const std::string& userNo) {
        User user;
        user.userNo = userNo;
        user.store();
    }
    static std::string defaultsFile() {
        // Pending changes are flushed first; otherwise the file could lag behind what was just
        // saved.
        hv::UserDefaults::standard().synchronize();
        std::ifstream in(hv::UserDefaults::standard().path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Each save gives a different value, so a pattern can only be checked through
    // isLockPassword(), not by comparing records.
    static bool stored(const std::string& pattern) {
        auto value = LLLockPassword::loadLockPassword();
        return value && LLLockPassword::isLockPassword(*value, pattern);
    }

    hv::test::TempHome home;
};

TEST_F(LLLockPasswordTest, PatternIsStoredAsASaltedDigestUnderTheUsersKey) {
    LLLockPassword::saveLockPassword(std::string("14789"));
    auto value = hv::UserDefaults::standard().stringForKey("A1001Lock");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->rfind("A1001", 0), 0u);  // still the user number first
    EXPECT_EQ(value->find("14789"), std::string::npos);
    // Searches the whole file for the user number directly followed by the pattern, so a plain
    // copy under some other key would be found too.
    EXPECT_EQ(defaultsFile().find("A100114789"), std::string::npos);
    EXPECT_TRUE(stored("14789"));
    // Near misses: one dot short, one too many, the same dots reversed, and nothing drawn.
    for (const char* other : {"1478", "147890", "98741", ""}) EXPECT_FALSE(stored(other)) << other;

    // A fresh salt each time: the same pattern never gives the same value.
    LLLockPassword::saveLockPassword(std::string("14789"));
    EXPECT_NE(hv::UserDefaults::standard().stringForKey("A1001Lock"), value);
    EXPECT_TRUE(stored("14789"));

    // Written at once: a restart reads it back.
    hv::UserDefaults::resetStandardForTesting();
    EXPECT_TRUE(stored("14789"));
}

TEST_F(LLLockPasswordTest, ValuesWithoutAPatternReadBackAsNothing) {
    struct Case {
        const char* name;
        const char* value;  // nullptr: no value
    };
    // All three forms mean "no pattern", and the tries must then read as the full number instead
    // of zero.
    for (const Case& c : {Case{"absent", nullptr}, Case{"user number only", "A1001"},
                          Case{"user number and (null)", "A1001(null)"}}) {
        if (c.value) hv::UserDefaults::standard().setString("A1001Lock", c.value);
        else hv::UserDefaults::standard().removeObjectForKey("A1001Lock");
        EXPECT_FALSE(LLLockPassword::loadLockPassword()) << c.name;
        EXPECT_EQ(LLLockPassword::retryTimesRemain(), LLLockPassword::kRetryTimes) << c.name;
    }
    LLLockPassword::saveLockPassword(std::string("258"));
    LLLockPassword::saveLockPassword(std::nullopt);
    // Saving no pattern overwrites the old record with the "(null)" form; the key itself stays.
    EXPECT_EQ(hv::UserDefaults::standard().stringForKey("A1001Lock"), "A1001(null)");
    EXPECT_FALSE(LLLockPassword::loadLockPassword());
}

TEST_F(LLLockPasswordTest, OneUsersPatternDoesNotUnlockAnother) {
    LLLockPassword::saveLockPassword(std::string("14789"));
    auto first = LLLockPassword::loadLockPassword();
    actAs("B2002");
    EXPECT_EQ(LLLockPassword::lockKey(), "B2002Lock");
    EXPECT_FALSE(LLLockPassword::loadLockPassword());
    // A1001's own value and right pattern are refused while B2002 is current, so the check depends
    // on the user and not on the value alone.
    EXPECT_FALSE(LLLockPassword::isLockPassword(*first, "14789"));
    LLLockPassword::saveLockPassword(std::string("123"));
    actAs("A1001");
    EXPECT_TRUE(stored("14789"));
    EXPECT_FALSE(stored("123"));
}

// The count is changed without saving the pattern again, and both must survive the restart: 2
// tries left, 14789 still valid.
TEST_F(LLLockPasswordTest, TriesLeftAreKeptWithThePattern) {
    LLLockPassword::saveLockPassword(std::string("14789"));
    EXPECT_EQ(LLLockPassword::retryTimesRemain(), 5);
    LLLockPassword::setRetryTimesRemain(2);
    hv::UserDefaults::resetStandardForTesting();
    EXPECT_EQ(LLLockPassword::retryTimesRemain(), 2);
    EXPECT_TRUE(stored("14789"));  // the count does not disturb the pattern
    // A new pattern starts with every try.
    LLLockPassword::saveLockPassword(std::string("36"));
    // Back from 2 to 5: saving a pattern also resets the count, so tries used on the old one do
    // not carry over.
    EXPECT_EQ(LLLockPassword::retryTimesRemain(), 5);
}

}  // namespace
