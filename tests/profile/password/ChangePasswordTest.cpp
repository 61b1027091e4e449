/*
 * Exercises the password form against a server whose key and replies each test controls. The
 * screen asks for a public key as it opens. A submit checks the three fields, encrypts both
 * passwords with the key and posts them, asking for the key once more if there is none.
 * TestKeyPair can decrypt what was sent, so the tests compare plain text. The reply for the key
 * has to be registered before open(), which already causes the request.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "profile/password/ChangePasswordTableViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/TestKeyPair.h"

namespace hv::test {
namespace {

const char* kPasswordPk = "login/queryPk.action";
const char* kPasswordChange = "au/changeUserPass.action";

class ChangePasswordTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001", "test-token", Json{{"userName", "王小明"}}); }
    void open() {
        opener = std::make_shared<ViewController>();
        window = show(opener);
        // The plain opener stays below the pushed form, so that a successful change has a screen
        // to return to.
        screen = Navigator::push<ChangePasswordTableViewController>(*opener, "Mine", "updMinePwd");
        ASSERT_TRUE(screen);
        settle();
    }
    // Typed in order; each field is checked as it is left.
    void fill(const std::string& old, const std::string& passwd, const std::string& again) {
        // The first entry is spelled as std::pair so that the element type of the list can be
        // deduced; the bare braces after it then convert to that type.
        for (auto [field, text] : {std::pair{"userOldPwdTxt", old}, {"userPasswdTxt", passwd}, {"userConfirmPasswd", again}}) {
            auto typed = driver().type(field, text);
            ASSERT_TRUE(typed.ok) << typed.message << driver().screen();
        }
        // No further field takes the focus from the last one, so it is left explicitly to get its
        // check as well.
        window->endEditing(true);
        settle();
    }
    // Wrong entries hold the focus, so a table of them is put in place and submitted.
    void put(const std::string& old, const std::string& passwd, const std::string& again) {
        // setText bypasses the driver and the check on leaving a field, so the messages read
        // afterwards come from the submit.
        screen->userOldPwdTxt->setText(old);
        screen->userPasswdTxt->setText(passwd);
        screen->userConfirmPasswd->setText(again);
        ASSERT_TRUE(driver().tap("提交").ok) << driver().screen();
        settle();
    }
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    // Kept for the whole test, because the public key served and the private key used for
    // decrypting must belong together.
    TestKeyPair keys;
    std::shared_ptr<ViewController> opener;
    std::shared_ptr<ChangePasswordTableViewController> screen;
    std::shared_ptr<Window> window;
};

TEST_F(ChangePasswordTest, EachFieldShowsItsOwnMessageUntilItPasses) {
    answer(kPasswordPk, Json{{"pk", keys.publicKeyBase64()}});
    ASSERT_NO_FATAL_FAILURE(open());
    struct Case {
        std::string old, passwd, again;
        std::string oldMessage, passwdMessage, againMessage;
    };
    const std::string shortOrLong = "密碼長度應在6﹣16位之間";
    // The limits 6 and 16 are allowed themselves. 12345 is one too short, the 16 letters fail just
    // for the mismatch, and with 17 letters the length message wins over the mismatch. Spaces
    // count, so the old password of three letters and three spaces passes. The Chinese entries
    // have six characters, so it is not their length that refuses them.
    const Case cases[] = {
        {"", "abcdef", "abcdef", "不能為空", "", ""},
        {"12345", "abcdefghijklmnop", "abcdefghijklmnopq", shortOrLong, "兩次輸入密碼不一致", shortOrLong},
        {"a b c ", "abcdef", "abcdeg", "", "兩次輸入密碼不一致", "兩次輸入密碼不一致"},
        // What the key cannot carry is refused before anything goes out.
        {"舊密碼舊密碼", "新密碼新密碼", "新密碼新密碼", "密碼不能包含中文或特殊字符", "密碼不能包含中文或特殊字符", ""},
        {"same66", "same66", "same66", "", "", ""},  // the old one again is the server's matter
    };
    // The cases share one screen, so an expected empty message also proves that the message of an
    // earlier case has been taken away.
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(put(c.old, c.passwd, c.again));
        EXPECT_EQ(screen->footerMessage(0), c.oldMessage) << c.old;
        EXPECT_EQ(screen->footerMessage(1), c.passwdMessage) << c.passwd;
        EXPECT_EQ(screen->footerMessage(2), c.againMessage) << c.again;
    }
    // Only the last, passing entries went out.
    EXPECT_EQ(sent(kPasswordChange).size(), 1u);
}

TEST_F(ChangePasswordTest, BothPasswordsGoEncryptedAndTheScreenCloses) {
    answer(kPasswordPk, Json{{"pk", keys.publicKeyBase64()}});
    answer(kPasswordChange, Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(fill("oldpass1", "newpass22", "newpass22"));
    ASSERT_TRUE(driver().tap("提交").ok) << driver().screen();
    settle();
    Json body = sent(kPasswordChange).at(0).json().value();
    EXPECT_EQ(keys.decryptBase64(body["oldPassword"].get<std::string>()), "oldpass1");
    EXPECT_EQ(keys.decryptBase64(body["passwd"].get<std::string>()), "newpass22");
    // The repeated password serves the comparison on the form and does not leave the device.
    EXPECT_FALSE(body.contains("userConfirmPasswd"));
    EXPECT_EQ(sent(kPasswordChange).at(0).header("token"), "test-token");
    // The key goes with no header beyond its empty form body's own.
    const auto key = sent(kPasswordPk).at(0);
    EXPECT_FALSE(key.header("x-requested-with").has_value());
    EXPECT_FALSE(key.header("token").has_value());
    EXPECT_EQ(key.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    EXPECT_EQ(key.body, "");
    EXPECT_EQ(lastOverlay(), "修改密碼成功");
    EXPECT_EQ(window->topViewController(), opener.get());
}

// Without a key the submit waits for one, answering meanwhile, and a second tap does not
// send twice; no key at all is said once and nothing is sent.
TEST_F(ChangePasswordTest, ASubmitWaitsForTheKeyWithoutASecondRequest) {
    answer(kPasswordPk, Json::object(), 500);
    answer(kPasswordChange, Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(open());
    // Opening and submitting report an absent key in different words, which shows below that the
    // submit made its own attempt.
    EXPECT_EQ(lastOverlay(), "獲取公鑰失敗，請聯繫管理員！");
    ASSERT_NO_FATAL_FAILURE(fill("oldpass1", "newpass22", "newpass22"));
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    EXPECT_EQ(lastOverlay(), "未能獲得公鑰，無法登陸！");
    EXPECT_TRUE(sent(kPasswordChange).empty());

    // The reply is held back for 0.3 seconds, so that the second tap comes while the first submit
    // is still waiting. The server is addressed directly, with its full path, to set this delay.
    server().answer("POST", std::string("/vlhb/") + kPasswordPk, 200, Json{{"pk", keys.publicKeyBase64()}}.dump(),
                    "application/json", Seconds(0.3));
    // The list already holds the failed requests, so the count is taken first and the two taps
    // together may add just one.
    const auto asked = sent(kPasswordPk).size();
    ASSERT_TRUE(driver().tap("提交").ok);
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    EXPECT_EQ(sent(kPasswordPk).size(), asked + 1);
    EXPECT_EQ(sent(kPasswordChange).size(), 1u);
}

TEST_F(ChangePasswordTest, OfflineWithoutAKeyNothingIsSent) {
    answer(kPasswordPk, Json::object(), 500);
    ASSERT_NO_FATAL_FAILURE(open());
    // The network goes after the opening, so the key failed there by the 500 reply and fails at
    // the submit for being offline.
    setNetwork(0);
    ASSERT_NO_FATAL_FAILURE(fill("oldpass1", "newpass22", "newpass22"));
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    auto texts = overlayTexts();
    // One submit shows two overlays, so they are compared by position from the end. The size is
    // asserted first, since subtracting 2 from a smaller unsigned size would wrap around.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "網絡不給力");
    EXPECT_EQ(texts.back(), "未能獲得公鑰，無法登陸！");
    EXPECT_TRUE(sent(kPasswordChange).empty());
}

}  // namespace
}  // namespace hv::test
