/*
 * Checks how settings become registrations in the shared ShareKit. configure() writes the settings
 * file, reloads AppConfig and runs ShareUtil::share(); the tests then read back from the kit which
 * platforms it offers, which credentials they got and which parts were connected. One test goes
 * through the app's launch instead.
 */
#include "core/ShareUtil.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/AppConfig.h"
#include "platform/foundation/Folders.h"
#include "platform/services/ShareKit.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::ShareKit;

class ShareUtilTest : public hv::test::AppFixture {
protected:
    // Keys come from the settings file in the app home, as a deployment gives them.
    void configure(const hv::Json& settings) {
        // The order matters. The temporary stream closes at the end of this statement, so reload()
        // reads a finished file, and the reset empties the kit before share() fills it, which a
        // test that configures twice depends on.
        std::ofstream(hv::Folders::home() + "/config.json") << settings.dump();
        AppConfig::reload();
        ShareKit::shared().resetForTesting();
        ShareUtil::share();
    }
    // Returned by value, so that a test can erase keys from its own copy.
    static hv::Json allKeys() {
        return {{"sharePlatformKey", "1a2b3c4d5e6f7"},
                {"wechatAppId", "wx0123456789abcdef"},
                {"wechatAppSecret", "0123456789abcdef0123456789abcdef"},
                {"qqAppId", "100371282"},
                {"qqAppKey", "fedcba9876543210fedcba9876543210"},
                {"weiboAppKey", "568898243"},
                {"weiboAppSecret", "383b3cb1ce17313fefe19b916e43f86f"},
                {"weiboRedirectUri", "https://campus.example/oauth"}};
    }
};

TEST_F(ShareUtilTest, RegistersFourPlatformsWithConfiguredCredentials) {
    configure(allKeys());
    auto& kit = ShareKit::shared();
    ASSERT_TRUE(kit.isRegistered());
    EXPECT_EQ(kit.appKey(), "1a2b3c4d5e6f7");
    // The whole list is compared, so the order counts and Weibo must be missing from it.
    EXPECT_EQ(kit.activePlatforms(),
              (std::vector<int>{ShareKit::kMail, ShareKit::kSMS, ShareKit::kWeChat, ShareKit::kQQ}));

    EXPECT_EQ(kit.appInfo(ShareKit::kWeChat),
              (hv::ShareAppInfo{{"appId", "wx0123456789abcdef"}, {"appSecret", "0123456789abcdef0123456789abcdef"}}));
    EXPECT_EQ(kit.appInfo(ShareKit::kQQ),
              (hv::ShareAppInfo{{"appId", "100371282"}, {"appKey", "fedcba9876543210fedcba9876543210"}, {"authType", "both"}}));
    // Weibo is configured although it is not offered; mail and SMS get nothing.
    EXPECT_EQ(kit.appInfo(ShareKit::kSinaWeibo).at("redirectUri"), "https://campus.example/oauth");
    EXPECT_EQ(kit.appInfo(ShareKit::kSinaWeibo).at("authType"), "both");
    EXPECT_TRUE(kit.appInfo(ShareKit::kMail).empty());
    EXPECT_TRUE(kit.appInfo(ShareKit::kSMS).empty());

    EXPECT_EQ(kit.connectedParts(ShareKit::kWeChat), (std::vector<std::string>{"api"}));
    EXPECT_EQ(kit.connectedParts(ShareKit::kQQ), (std::vector<std::string>{"api", "oauth"}));
    EXPECT_TRUE(kit.connectedParts(ShareKit::kMail).empty());
}

TEST_F(ShareUtilTest, AbsentKeysAreNotRegistered) {
    auto noKit = allKeys();
    // Without the kit's own key nothing is registered, even with the platforms' credentials
    // complete.
    noKit.erase("sharePlatformKey");
    configure(noKit);
    EXPECT_FALSE(ShareKit::shared().isRegistered());

    auto noChat = allKeys();
    // A platform with one value missing is left out whole: WeChat still has its app id here, and
    // Weibo its key and secret, yet neither gets an entry. The kit itself and QQ are not affected.
    noChat.erase("wechatAppSecret");
    noChat.erase("weiboRedirectUri");
    configure(noChat);
    ASSERT_TRUE(ShareKit::shared().isRegistered());
    EXPECT_EQ(ShareKit::shared().activePlatforms(),
              (std::vector<int>{ShareKit::kMail, ShareKit::kSMS, ShareKit::kQQ}));
    EXPECT_TRUE(ShareKit::shared().appInfo(ShareKit::kWeChat).empty());
    EXPECT_TRUE(ShareKit::shared().appInfo(ShareKit::kSinaWeibo).empty());
}

TEST_F(ShareUtilTest, LaunchRegistersThroughTheAppDelegate) {
    // Writes the file directly, since configure() would call share() itself and hide whether the
    // launch does.
    std::ofstream(hv::Folders::home() + "/config.json") << allKeys().dump();
    AppConfig::reload();
    launch();
    EXPECT_TRUE(ShareKit::shared().isRegistered());
}

}  // namespace
