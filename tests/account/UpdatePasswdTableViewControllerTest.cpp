/*
 * Tests the password reset form from looking up the number, through requesting a code, to sending
 * the new password. The form is pushed onto a plain root controller, so success shows as a return
 * to root and refusal as the form staying on top. A code is checked in one of three places:
 * against a digest from the server, by the server itself when it sent no digest, or by the
 * text-message service. Tests set the answers before the step that asks for them and settle()
 * before reading asynchronous results.
 */
#include "account/UpdatePasswdTableViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/Device.h"

#include "core/MixUtil.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/services/StandInSmsVerification.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/TestKeyPair.h"

namespace {

using hv::test::AppFixture;

// These paths leave out the "/vlhb/" prefix that the server sees; closeConnection() further down
// has to spell it out.
constexpr const char* kTelLookUp = "nau/queryTelByUserNo.action";
constexpr const char* kResetSmsCode = "nau/querySmsCode.action";
constexpr const char* kUpdate = "nau/updateUserPasswor.action";

class UpdatePasswdTableViewControllerTest : public AppFixture {
protected:
    // Only the modules under test.
    UpdatePasswdTableViewControllerTest() : AppFixture(modulesNamed({"ui", "account"})) {}

protected:
    void SetUp() override {
        answer("login/queryPk.action", hv::Json{{"pk", keys.publicKeyBase64()}});
        // The root must be shown first, since the form is pushed through the root's navigation
        // controller.
        root = std::make_shared<hv::ViewController>();
        window = show(root);
        form = std::dynamic_pointer_cast<UpdatePasswdTableViewController>(
            hv::Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("updatePasswd"));
        ASSERT_TRUE(form);
        root->navigationController()->pushViewController(form, false);
        settle();
    }
    bool overlayShows(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The number can be read from the form as soon as this returns. It is passed on as given, so a
    // test can also serve one that is already masked.
    void lookUp(const std::string& userNo, const std::string& number) {
        answer(kTelLookUp, hv::Json{{"telphoneNo", number}});
        form->userNoTxt->setText(userNo);
        form->checkValidTextField(*form->userNoTxt);
    }
    // Bypasses the field rules; submission has to apply them. Passwords have 8 characters and
    // agree, which leaves the code as the part that decides.
    void fillValid(const std::string& code) {
        form->phoneKeyTxt->setText(code);
        form->userPasswdTxt->setText("newpass1");
        form->userConfirmPasswd->setText("newpass1");
    }
    // Asked through root, because a form that has been popped no longer leads to the stack.
    hv::ViewController* top() { return root->navigationController()->topViewController().get(); }

    hv::test::TestKeyPair keys;
    std::shared_ptr<hv::ViewController> root;
    std::shared_ptr<UpdatePasswdTableViewController> form;
    std::shared_ptr<hv::Window> window;
};

TEST_F(UpdatePasswdTableViewControllerTest, ATouchOnTheBackgroundEndsEditing) {
    ASSERT_TRUE(driver().type(form->userPasswdTxt, "secret12").ok);
    // Without this, a field that never began editing would pass the last check.
    ASSERT_TRUE(form->userPasswdTxt->isEditing());
    form->tableView()->touchesBegan({5, 600});
    EXPECT_FALSE(form->userPasswdTxt->isEditing());
}

TEST_F(UpdatePasswdTableViewControllerTest, FieldRules) {
    struct Case {
        const char* name;
        std::size_t section;
        std::string text;
        std::string message;
        std::string written = "";
    };
    // The sections run from 0 to 4, as this form has no name field. An employee number may start
    // with one letter but not two, and eight digits pass where nine fail. An unmasked mobile
    // number is an error, since the field is meant to show the masked form.
    const std::vector<Case> cases = {
        {"trimmed and upper-cased", 0, " a0001 ", "", "A0001"},
        {"digits only", 0, "12345678", ""},
        {"two leading letters", 0, "AB123", "格式不正確"},
        {"nine digits", 0, "123456789", "格式不正確"},
        {"mobile unmasked", 1, "13812345678", "手機號碼格式不正確，請聯繫客服修改為正確手機號"},
        {"mobile masked with blanks", 1, " 138****5678 ", "", "138****5678"},
        {"code empty", 2, "", "不能為空"},
        {"code with a letter", 2, "12a4", "驗證碼為4位數字"},
        {"code ok", 2, "0000", ""},
        {"password empty", 3, "", "不能為空"},
        {"password five", 3, "abcde", "密碼長度應在6﹣16位之間"},
        {"password six", 3, "abcdef", ""},
        {"confirmation five", 4, "abcde", "密碼長度應在6﹣16位之間"},
    };
    // One answer is enough for all cases, because section 0 alone looks anything up.
    answer(kTelLookUp, hv::Json{{"telphoneNo", "13812345678"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& field = *std::vector<std::shared_ptr<hv::TextField>>{form->userNoTxt, form->mobilePhoneTxt,
                                                                   form->phoneKeyTxt, form->userPasswdTxt,
                                                                   form->userConfirmPasswd}[c.section];
        // Both are emptied before the case text goes in, as that text may belong to one of them.
        // For "abcdef" in section 3 the confirmation is then empty, so no mismatch hides the
        // length result.
        form->userPasswdTxt->setText("");
        form->userConfirmPasswd->setText("");
        field.setText(c.text);
        form->checkValidTextField(field);
        EXPECT_EQ(form->footerMessage(c.section), c.message);
        // The key is present exactly when a message is expected, so a field that passes must also
        // remove an entry left by the case before it.
        EXPECT_EQ(form->validDictionary().count(std::to_string(c.section)), c.message.empty() ? 0u : 1u);
        if (!c.written.empty()) {
            EXPECT_EQ(field.text(), c.written);
        }
    }
    // Offline, the number is not looked up.
    setNetwork(0);
    form->userNoTxt->setText("A0001");
    form->checkValidTextField(*form->userNoTxt);
    // Being offline counts as a failure of the field, so the text lands in the footer and not in
    // an overlay.
    EXPECT_EQ(form->footerMessage(0), "沒有可用的網絡連接！");
}

TEST_F(UpdatePasswdTableViewControllerTest, NoNumberCarriesOverFromAnEarlierLookUp) {
    lookUp("A0001", "13812345678");
    EXPECT_EQ(form->mobilePhoneTxt->text(), "138****5678");
    EXPECT_EQ(form->oldTelephoneNo(), "13812345678");

    struct Case {
        const char* name;
        // Held as a function so that it runs inside the loop, after the good look-up has set its
        // own answer for the same path.
        std::function<void()> serve;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no answer at all", [&] { server().closeConnection("POST", "/vlhb/" + std::string(kTelLookUp)); }, "其他異常"},
        {"answer without a number", [&] { answer(kTelLookUp, hv::Json::object()); }, "無此用戶"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stores a number again for each case, so that the checks below prove it was removed and
        // not merely absent.
        lookUp("A0001", "13812345678");
        c.serve();
        form->userNoTxt->setText("A0002");
        form->checkValidTextField(*form->userNoTxt);
        EXPECT_EQ(form->footerMessage(0), c.message);
        EXPECT_FALSE(form->oldTelephoneNo());
        EXPECT_EQ(form->mobilePhoneTxt->text(), "");
        // With no stored number the request is refused on the spot. Had the one for A0001
        // survived, a code for A0002 would have gone to the wrong phone.
        form->getPhoneKey();
        settle();
        EXPECT_TRUE(overlayShows("請先填寫手機號才能獲取驗證碼！"));
        EXPECT_TRUE(sent(kResetSmsCode).empty());
    }
}

TEST_F(UpdatePasswdTableViewControllerTest, RouteChosenByPrefix) {
    auto sms = hv::StandInSmsVerification::installShared();
    sms->registerApp("key", "secret");
    answer(kResetSmsCode, hv::Json{{"smsCode", MixUtil::md532("1234")}});
    struct Case {
        std::string number;
        bool client;
    };
    // Both look-ups and sends use a different number in each case. The last one starts with 133
    // like the first, but its stars keep it off the client route.
    for (const auto& c : std::vector<Case>{{"13312345678", true},
                                           {"13491234567", true},
                                           {"15312345678", true},
                                           {"18012345678", true},
                                           {"18112345678", true},
                                           {"18912345678", true},
                                           {"13812345678", false},
                                           // As the server shows it: masked, so by the server.
                                           {"133****5678", false}}) {
        SCOPED_TRACE(c.number);
        lookUp("A0001", c.number);
        // Both counters grow over the whole loop, so each case compares against the values from
        // just before its own request.
        int before = sms->sendCount();
        std::size_t serverBefore = sent(kResetSmsCode).size();
        form->getPhoneKey();
        settle();
        // Stops the countdown this case may have started, so that the next one begins with the
        // button ready.
        form->phoneKeyButton()->cancelCountdown();
        EXPECT_EQ(form->isTelecomPhone(), c.client);
        EXPECT_EQ(sms->sendCount() - before, c.client ? 1 : 0);
        EXPECT_EQ(sent(kResetSmsCode).size() - serverBefore, c.client ? 0u : 1u);
        if (!c.client) {
            const hv::Json body = hv::parseJson(sent(kResetSmsCode).back().body).value_or(hv::Json());
            EXPECT_EQ(hv::jsonText(body, "telphone"), c.number);
            // The phone names itself, so that the server counts its owner's phone apart.
            EXPECT_EQ(hv::jsonText(body, "clientImeiNo"), hv::Device::identifierForVendor());
            EXPECT_FALSE(hv::jsonText(body, "clientImeiNo").empty());
        }
        // Keeps characters 0 to 2 and those from 7 on: "13312345678" becomes "133****5678", and
        // the number that came masked comes out unchanged.
        EXPECT_EQ(form->mobilePhoneTxt->text(), c.number.substr(0, 3) + "****" + c.number.substr(7));
    }
}

TEST_F(UpdatePasswdTableViewControllerTest, ServerRouteSubmitSendsEncryptedPasswordAndCode) {
    lookUp("A0001", "13812345678");
    fillValid("1234");
    // Without a requested code the digest cannot match.
    form->updatePasswdSubmit();
    settle();
    EXPECT_TRUE(overlayShows("驗證碼填寫有誤！"));
    EXPECT_TRUE(sent(kUpdate).empty());

    answer(kResetSmsCode, hv::Json{{"smsCode", MixUtil::md532("1234")}});
    form->getPhoneKey();
    settle();
    EXPECT_TRUE(overlayShows("驗證碼發送成功，請等待接收！"));
    answer(kUpdate, hv::Json{{"success", true}});
    // Filled in again after the request, so the submission does not depend on what the request
    // left in the code field.
    fillValid("1234");
    form->updatePasswdSubmit();
    settle();
    auto sent = this->sent(kUpdate);
    ASSERT_EQ(sent.size(), 1u);
    auto body = *sent[0].json();
    EXPECT_EQ(body["userNo"], "A0001");
    EXPECT_EQ(body["smsCode"], "1234");
    // The password must leave the form encrypted; decrypting it with the test's keys shows that it
    // is the one typed.
    EXPECT_EQ(keys.decryptBase64(body["passwd"].get<std::string>()), "newpass1");
    EXPECT_EQ(sent[0].header("x-requested-with"), "XMLHttpRequest");
    EXPECT_TRUE(overlayShows("修改成功！"));
    EXPECT_EQ(top(), root.get());
}

// A server that keeps its codes to itself sends no digest: the typed code goes with the
// new password, and what the person reads is the server's verdict.
TEST_F(UpdatePasswdTableViewControllerTest, WithoutADigestTheServerChecksTheTypedCode) {
    // With no digest to compare, the form must send the typed code along and leave the decision to
    // the server. The test submits twice: the first answer refuses, the second accepts.
    answer(kTelLookUp, hv::Json{{"telphoneNo", "13812345678"}});
    answer(kResetSmsCode, hv::Json{{"sendValidType", 0}, {"validMail", ""}});
    answer(kUpdate, hv::Json{{"errormessage", "驗證碼填寫有誤！"}}, 552);
    auto& d = driver();
    ASSERT_TRUE(d.type(form->userNoTxt, "a0001"));
    ASSERT_TRUE(d.pressReturn(form->userNoTxt));
    hv::BackgroundQueue::shared().waitIdle();
    // Waits until the main run loop has delivered the number, which the code request needs.
    hv::RunLoop::main().runUntil([&] { return !form->oldTelephoneNo().value_or("").empty(); }, hv::Seconds(5));
    EXPECT_EQ(form->mobilePhoneTxt->text(), "138****5678");
    ASSERT_TRUE(d.tap(form->phoneKeyButton()));
    settle();
    EXPECT_TRUE(overlayShows("驗證碼發送成功，請等待接收！"));
    ASSERT_TRUE(d.type(form->phoneKeyTxt, "1357"));
    ASSERT_TRUE(d.type(form->userPasswdTxt, "newpass1"));
    ASSERT_TRUE(d.type(form->userConfirmPasswd, "newpass1"));
    ASSERT_TRUE(d.tap(form->submitButton()));
    settle();
    auto refused = sent(kUpdate);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(hv::jsonText(refused[0].json().value_or(hv::Json()), "smsCode"), "1357");
    EXPECT_TRUE(overlayShows("驗證碼填寫有誤！"));
    // A refusal keeps the form open, so that the person can correct the code.
    EXPECT_EQ(top(), form.get());

    answer(kUpdate, hv::Json{{"success", true}});
    ASSERT_TRUE(d.clear(form->phoneKeyTxt));
    ASSERT_TRUE(d.type(form->phoneKeyTxt, "2468"));
    auto tapped = d.tap(form->submitButton());
    ASSERT_TRUE(tapped) << tapped.message << d.screen();
    settle();
    auto accepted = sent(kUpdate);
    ASSERT_EQ(accepted.size(), 2u) << d.screen();
    // sent() still lists the refused request at index 0, so the retry is at index 1.
    auto body = accepted[1].json().value_or(hv::Json());
    EXPECT_EQ(hv::jsonText(body, "smsCode"), "2468");
    // The passwords were not typed again, so this also shows that they outlast a refusal.
    EXPECT_EQ(keys.decryptBase64(hv::jsonText(body, "passwd")), "newpass1");
    EXPECT_TRUE(overlayShows("修改成功！"));
    EXPECT_EQ(top(), root.get());
}

TEST_F(UpdatePasswdTableViewControllerTest, ClientRouteCommitErrorShowsCodeAndDescription) {
    auto sms = hv::StandInSmsVerification::installShared();
    sms->registerApp("key", "secret");
    lookUp("A0002", "13312345678");
    form->getPhoneKey();
    settle();
    // On the client route the service confirms the code before the update is sent. Its error
    // therefore ends the submission: the overlay joins number and description with a colon, and no
    // update goes out.
    sms->scriptCommit(hv::SmsVerificationError{468, "驗證碼錯誤"});
    fillValid("9999");
    form->updatePasswdSubmit();
    settle();
    EXPECT_TRUE(overlayShows("468:驗證碼錯誤"));
    EXPECT_TRUE(sent(kUpdate).empty());
    EXPECT_EQ(top(), form.get());
}

TEST_F(UpdatePasswdTableViewControllerTest, UnencryptablePasswordSendsNothing) {
    lookUp("A0001", "13812345678");
    answer(kResetSmsCode, hv::Json{{"smsCode", MixUtil::md532("1234")}});
    form->getPhoneKey();
    settle();
    fillValid("1234");
    // Six characters that agree in both fields, with a matching code, so the submission gets as
    // far as encryption. Failure there must send nothing at all, not the plain text.
    form->userPasswdTxt->setText("新密碼新密碼");
    form->userConfirmPasswd->setText("新密碼新密碼");
    form->updatePasswdSubmit();
    settle();
    EXPECT_TRUE(overlayShows("密碼含有無法加密的字符，請修改後再試！"));
    EXPECT_TRUE(sent(kUpdate).empty());
}

}  // namespace
