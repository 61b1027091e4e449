#include "account/lock/GestureLockPassword.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/records/User.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

namespace {

class GestureLockPasswordTest : public ::testing::Test {
protected:
    GestureLockPasswordTest() {
        GestureLockPassword::setIterations(1000);  // the strong default would make each check slow
        hv::UserDefaults::resetStandardForTesting();
        actAs("A1001");
    }
    ~GestureLockPasswordTest() override {
        hv::UserDefaults::resetStandardForTesting();
        GestureLockPassword::setIterations(GestureLockPassword::kDefaultIterations);
    }
    static void actAs(const std::string& userNo) {
        User user;
        user.userNo = userNo;
        user.store();
    }
    static std::string defaultsFile() {
        hv::UserDefaults::standard().synchronize();
        std::ifstream in(hv::UserDefaults::standard().path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool stored(const std::string& pattern) {
        auto value = GestureLockPassword::loadLockPassword();
        return value && GestureLockPassword::isLockPassword(*value, pattern);
    }

    hv::test::TempHome home;
};

TEST_F(GestureLockPasswordTest, PatternIsStoredAsASaltedDigestUnderTheUsersKey) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    auto value = hv::UserDefaults::standard().stringForKey("A1001Lock");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->rfind("A1001", 0), 0u);  // still the user number first
    EXPECT_EQ(value->find("14789"), std::string::npos);
    EXPECT_EQ(defaultsFile().find("A100114789"), std::string::npos);
    EXPECT_TRUE(stored("14789"));
    for (const char* other : {"1478", "147890", "98741", ""}) EXPECT_FALSE(stored(other)) << other;

    // A fresh salt each time: the same pattern never gives the same value.
    GestureLockPassword::saveLockPassword(std::string("14789"));
    EXPECT_NE(hv::UserDefaults::standard().stringForKey("A1001Lock"), value);
    EXPECT_TRUE(stored("14789"));

    // Written at once: a restart reads it back.
    hv::UserDefaults::resetStandardForTesting();
    EXPECT_TRUE(stored("14789"));
}

TEST_F(GestureLockPasswordTest, ValuesWithoutAPatternReadBackAsNothing) {
    struct Case {
        const char* name;
        const char* value;  // nullptr: no value
    };
    for (const Case& c : {Case{"absent", nullptr}, Case{"user number only", "A1001"},
                          Case{"user number and (null)", "A1001(null)"}}) {
        if (c.value) hv::UserDefaults::standard().setString("A1001Lock", c.value);
        else hv::UserDefaults::standard().removeObjectForKey("A1001Lock");
        EXPECT_FALSE(GestureLockPassword::loadLockPassword()) << c.name;
        EXPECT_EQ(GestureLockPassword::retryTimesRemain(), 5) << c.name;  // a fresh five tries
    }
    GestureLockPassword::saveLockPassword(std::string("258"));
    GestureLockPassword::saveLockPassword(std::nullopt);
    EXPECT_EQ(hv::UserDefaults::standard().stringForKey("A1001Lock"), "A1001(null)");
    EXPECT_FALSE(GestureLockPassword::loadLockPassword());
}

TEST_F(GestureLockPasswordTest, OneUsersPatternDoesNotUnlockAnother) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    auto first = GestureLockPassword::loadLockPassword();
    actAs("B2002");
    EXPECT_EQ(GestureLockPassword::lockKey(), "B2002Lock");
    EXPECT_FALSE(GestureLockPassword::loadLockPassword());
    EXPECT_FALSE(GestureLockPassword::isLockPassword(*first, "14789"));
    GestureLockPassword::saveLockPassword(std::string("123"));
    actAs("A1001");
    EXPECT_TRUE(stored("14789"));
    EXPECT_FALSE(stored("123"));
}

TEST_F(GestureLockPasswordTest, TriesLeftAreKeptWithThePattern) {
    GestureLockPassword::saveLockPassword(std::string("14789"));
    EXPECT_EQ(GestureLockPassword::retryTimesRemain(), 5);
    GestureLockPassword::setRetryTimesRemain(2);
    hv::UserDefaults::resetStandardForTesting();
    EXPECT_EQ(GestureLockPassword::retryTimesRemain(), 2);
    EXPECT_TRUE(stored("14789"));  // the count does not disturb the pattern
    // A new pattern starts with every try.
    GestureLockPassword::saveLockPassword(std::string("36"));
    EXPECT_EQ(GestureLockPassword::retryTimesRemain(), 5);
}

// A stolen defaults file must not give the pattern away in a moment: the record is a
// slow key derivation with its round count, strong by default.
TEST_F(GestureLockPasswordTest, PatternIsStoredWithASlowKeyDerivation) {
    EXPECT_GE(GestureLockPassword::kDefaultIterations, 200000u);
    GestureLockPassword::saveLockPassword(std::string("14789"));
    std::string value = *hv::UserDefaults::standard().stringForKey("A1001Lock");
    EXPECT_EQ(value.rfind("A1001pbkdf2-sha256$1000$", 0), 0u) << value;
    // The digest is PBKDF2-HMAC-SHA256 of the user number and pattern with the salt.
    auto salt = value.substr(std::string("A1001pbkdf2-sha256$1000$").size());
    auto digest = salt.substr(salt.find('$') + 1);
    salt = salt.substr(0, salt.find('$'));
    digest = digest.substr(0, digest.find('$'));
    EXPECT_EQ(digest, hv::pbkdf2Sha256Hex("A100114789", *hv::base64Decode(salt), 1000));

    // A record keeps its own count: lowering the setting later does not break it.
    GestureLockPassword::setIterations(10);
    EXPECT_TRUE(stored("14789"));
    EXPECT_FALSE(stored("1478"));
}

// A record of the earlier fast form unlocks once with the right pattern and is then
// rewritten in the slow form, tries left included; a wrong pattern changes nothing.
TEST_F(GestureLockPasswordTest, AnEarlierRecordStillUnlocksAndIsUpgraded) {
    const std::string salt = "0123456789abcdef";
    const std::string old = "A1001sha256$" + hv::base64Encode(salt) + "$" + hv::sha256Hex(salt + "A1001" + "258") + "$3";
    hv::UserDefaults::standard().setString("A1001Lock", old);
    EXPECT_EQ(GestureLockPassword::retryTimesRemain(), 3);
    EXPECT_FALSE(stored("2580"));
    EXPECT_EQ(hv::UserDefaults::standard().stringForKey("A1001Lock"), old);

    EXPECT_TRUE(stored("258"));
    std::string upgraded = *hv::UserDefaults::standard().stringForKey("A1001Lock");
    EXPECT_EQ(upgraded.rfind("A1001pbkdf2-sha256$", 0), 0u) << upgraded;
    EXPECT_EQ(GestureLockPassword::retryTimesRemain(), 3);
    EXPECT_TRUE(stored("258"));
    EXPECT_FALSE(stored("2580"));
    hv::UserDefaults::resetStandardForTesting();
    EXPECT_TRUE(stored("258"));  // written at once
}

}  // namespace
