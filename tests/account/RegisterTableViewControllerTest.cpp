/*
 * Drives the registration form directly and through the UI driver, against canned server answers,
 * then checks footer messages, overlays, recorded requests and the controller on top. The tests
 * follow the form's own order: look up the employee number, request a code, fill in the code and
 * passwords, submit. The looked-up number decides whether the code comes from the server or from
 * the text-message service. A direct field check has its result on return, while code requests and
 * submissions that pass the field rules need settle() before their outcome can be read.
 */
#include "account/RegisterTableViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/Device.h"

#include "core/MixUtil.h"
#include "account/AgreementViewController.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/services/StandInSmsVerification.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/TestKeyPair.h"

namespace {

using hv::test::AppFixture;

constexpr const char* kNameLookUp = "nau/queryEmpNameByEmpNo.action";
constexpr const char* kRegisterSmsCode = "nau/querySmsCode.action";
// This number takes the server route for codes; tests that need the text-message service pass a
// reply with another prefix. Here existUser is the number 0, while the registered case below sends
// the string "1", so the form has to read both kinds.
const hv::Json kUnregistered = {{"empName", "陳志強"}, {"existUser", 0}, {"telphoneNo", "13898765432"}};

class RegisterTableViewControllerTest : public AppFixture {
protected:
    // Only the modules under test.
    RegisterTableViewControllerTest() : AppFixture(modulesNamed({"ui", "account"})) {}

protected:
    // The key answer is set before the form exists, so a request for it finds an answer from
    // loading onwards. The cast gives null if the storyboard builds another class; the fatal
    // assertion then ends SetUp and the test body does not run, so tests may use form unchecked.
    void SetUp() override {
        answer("login/queryPk.action", hv::Json{{"pk", keys.publicKeyBase64()}});
        form = std::dynamic_pointer_cast<RegisterTableViewController>(
            hv::Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("register"));
        ASSERT_TRUE(form);
        window = show(form);
        settle();
    }
    // Matches an overlay's whole text, not a part of it, so expected strings must be complete,
    // punctuation included.
    bool overlayShows(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // An employee looked up the way the form does it after editing.
    void lookUp(const std::string& userNo, const hv::Json& reply = kUnregistered) {
        // The answer must be in place first, because the check below makes the request and has
        // filled or cleared the fields by the time it returns. Callers read the name and number
        // straight afterwards without settle().
        answer(kNameLookUp, reply);
        form->userNoTxt->setText(userNo);
        form->checkValidTextField(*form->userNoTxt);
    }
    // Sets the texts without running any rule, and leaves the name and mobile fields alone, since
    // those come from lookUp(). The default code has the required four digits and the password has
    // 8 characters, within the limits of 6 and 16.
    void fillValid(const std::string& code = "1234") {
        form->phoneKeyTxt->setText(code);
        form->userPasswdTxt->setText("secret12");
        form->userConfirmPasswd->setText("secret12");
    }
    // A borrowed pointer, meant for comparing identity or casting on the spot; it keeps no
    // controller alive.
    hv::ViewController* top() { return form->navigationController()->topViewController().get(); }

    // The form gets the public half from the server answer; the tests use the pair to decrypt what
    // the form encrypted.
    hv::test::TestKeyPair keys;
    std::shared_ptr<RegisterTableViewController> form;
    std::shared_ptr<hv::Window> window;
};

TEST_F(RegisterTableViewControllerTest, ATouchOnTheBackgroundEndsEditing) {
    ASSERT_TRUE(driver().type(form->userPasswdTxt, "secret12").ok);
    // Asserted first, because the final check would also pass for a field that had never begun
    // editing.
    ASSERT_TRUE(form->userPasswdTxt->isEditing());
    form->tableView()->touchesBegan({5, 600});
    EXPECT_FALSE(form->userPasswdTxt->isEditing());
}

TEST_F(RegisterTableViewControllerTest, FieldRules) {
    // A case that names no reply runs against kUnregistered with status 200, so a failure it
    // expects in section 0 comes from the format or length rule and not from the server.
    struct Case {
        const char* name;
        std::size_t section;
        std::string text;
        std::string message;         // expected footer message ("" = passes)
        hv::Json lookUpReply = kUnregistered;
        int lookUpStatus = 200;
        std::string written = "";    // expected text written back (section 0)
    };
    // The number cases sit on the limits: A to R plus "12" is 18 + 2 = 20 characters and passes, A
    // to S plus "12" is 21 and fails. The passwords do the same with 5, 6, 16 and 17 characters.
    // For failed look-ups, a server message is shown as it stands (503), and without one both 404
    // and 501 give the general text.
    const std::vector<Case> cases = {
        {"trimmed and upper-cased", 0, "  a0003 ", "", kUnregistered, 200, "A0003"},
        {"several capitals then digits", 0, "ABC12345678", ""},
        {"digits then letters", 0, "123A", "格式不正確"},
        {"nine digits", 0, "123456789", "格式不正確"},
        {"exactly twenty", 0, "ABCDEFGHIJKLMNOPQR12", ""},
        {"longer than twenty", 0, "ABCDEFGHIJKLMNOPQRS12", "長度不能超過20位"},
        {"no such employee", 0, "A9999", "無此工號", hv::Json::object()},
        {"already registered", 0, "A0001", "該用戶已註冊！", {{"empName", "王小明"}, {"existUser", "1"}}},
        {"client error status", 0, "A0003", "其他異常", hv::Json::object(), 404},
        {"server error with message", 0, "A0003", "服務維護中", {{"errormessage", "服務維護中"}}, 503},
        {"server error without message", 0, "A0003", "其他異常", hv::Json::object(), 501},
        {"name empty", 1, "  ", "不能為空"},
        {"mobile unmasked", 2, "13898765432", "手機號碼格式不正確"},
        {"mobile masked", 2, "138****5432", ""},
        {"code empty", 3, "", "不能為空"},
        {"code not digits", 3, "12a4", "驗證碼為4位數字"},
        {"code five digits", 3, "12345", "驗證碼為4位數字"},
        {"password empty", 4, "", "不能為空"},
        {"password five characters", 4, "12345", "密碼長度應在6﹣16位之間"},
        {"password six characters", 4, "abc123", ""},
        {"password sixteen characters", 4, "abcdefghijklmnop", ""},
        {"password seventeen characters", 4, "abcdefghijklmnopq", "密碼長度應在6﹣16位之間"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer(kNameLookUp, c.lookUpReply, c.lookUpStatus);
        // The list is in section order, so the section number picks the field. The temporary
        // vector is gone after this statement; the reference stays good because the form still
        // holds the field.
        auto& field = *std::vector<std::shared_ptr<hv::TextField>>{form->userNoTxt,    form->empNameTxt,
                                                                   form->mobilePhoneTxt, form->phoneKeyTxt,
                                                                   form->userPasswdTxt, form->userConfirmPasswd}[c.section];
        // One form serves all cases, so a confirmation left here could turn a password case into a
        // mismatch. While it is empty, the length rule decides alone.
        form->userConfirmPasswd->setText("");
        field.setText(c.text);
        form->checkValidTextField(field);
        EXPECT_EQ(form->footerMessage(c.section), c.message);
        // The dictionary is keyed by the section number as text and holds an entry just while that
        // section fails: "4" is absent after "abc123" and carries the length message after
        // "12345".
        auto entry = form->validDictionary().find(std::to_string(c.section));
        if (c.message.empty()) {
            EXPECT_EQ(entry, form->validDictionary().end());
        } else {
            ASSERT_NE(entry, form->validDictionary().end());
            EXPECT_EQ(entry->second, c.message);
        }
        if (!c.written.empty()) {
            EXPECT_EQ(field.text(), c.written);
        }
        // The two excluded messages come from the rules on the text itself. The other section 0
        // failures come from the look-up, and must leave nothing of an earlier employee: after
        // "A9999" the name and number fields are empty and no number is stored.
        if (c.section == 0 && !c.message.empty() && c.message != "格式不正確" && c.message != "長度不能超過20位") {
            EXPECT_EQ(form->empNameTxt->text(), "");
            EXPECT_EQ(form->mobilePhoneTxt->text(), "");
            EXPECT_FALSE(form->oldTelephoneNo());
        }
    }
}

TEST_F(RegisterTableViewControllerTest, LookUpFillsNameAndMaskedNumberAndSendsFormBody) {
    lookUp(" a0003");
    EXPECT_EQ(form->empNameTxt->text(), "陳志強");
    EXPECT_EQ(form->mobilePhoneTxt->text(), "138****5432");
    // The field shows the first three and last four digits, 138****5432, so the full number is
    // kept apart for the code request and the registration.
    EXPECT_EQ(form->oldTelephoneNo(), "13898765432");
    auto sent = this->sent(kNameLookUp);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form.at("userNo"), "A0003");
    EXPECT_EQ(sent[0].header("x-requested-with"), "XMLHttpRequest");
    // The look-up happens before any login, so it must go out without a token.
    EXPECT_FALSE(sent[0].header("token"));

    // A number on file that is not eleven digits stays unmasked and fails the rule.
    lookUp("A0005", {{"empName", "林"}, {"existUser", 0}, {"telphoneNo", "8123456"}});
    EXPECT_EQ(form->mobilePhoneTxt->text(), "8123456");
    form->checkValidTextField(*form->mobilePhoneTxt);
    EXPECT_EQ(form->footerMessage(2), "手機號碼格式不正確");
}

TEST_F(RegisterTableViewControllerTest, PasswordsComparedOnlyOnceBothAreFilled) {
    form->userConfirmPasswd->setText("secret12");
    form->checkValidTextField(*form->userConfirmPasswd);
    // The password is still empty here, so the confirmation passes on its own. Once both are
    // filled, the mismatch is reported in the section being checked, here 4.
    EXPECT_EQ(form->footerMessage(5), "");
    form->userPasswdTxt->setText("secret13");
    form->checkValidTextField(*form->userPasswdTxt);
    EXPECT_EQ(form->footerMessage(4), "兩次輸入密碼不一致");
}

TEST_F(RegisterTableViewControllerTest, EditingTheNumberLooksUpUnderTheOverlay) {
    answer(kNameLookUp, kUnregistered);
    ASSERT_TRUE(driver().type(form->userNoTxt, "a0003"));
    // Leaving the field starts the look-up in the background, unlike the direct check in lookUp().
    // The overlay is inspected before anything waits, while the answer is still outstanding.
    form->userNoTxt->resignFirstResponder();
    auto huds = hv::ProgressOverlay::allHUDsForView(form->view());
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_EQ(huds[0]->labelText(), "驗證中...");
    // Idle background work is not enough, since the result reaches the form through the main run
    // loop. The wait ends when a non-empty number is stored, or after 5 seconds if none comes.
    hv::BackgroundQueue::shared().waitIdle();
    hv::RunLoop::main().runUntil([&] { return !form->oldTelephoneNo().value_or("").empty(); }, hv::Seconds(5));
    EXPECT_EQ(form->userNoTxt->text(), "A0003");
    EXPECT_EQ(form->mobilePhoneTxt->text(), "138****5432");
}

TEST_F(RegisterTableViewControllerTest, ServerRouteCodeAndCountdown) {
    lookUp("A0003");
    // sendValidType "1" together with a mail address selects the message about mail; the replies
    // with type 0 lead to the plain one.
    answer(kRegisterSmsCode, hv::Json{{"smsCode", MixUtil::md532("4321")}, {"sendValidType", "1"}, {"validMail", "a@b.c"}});
    form->phoneKeyTxt->setText("old");
    form->getPhoneKey();
    // Read before settle(): the old code must go as soon as a new one is requested, not when the
    // answer arrives.
    EXPECT_EQ(form->phoneKeyTxt->text(), "");
    settle();
    auto sent = this->sent(kRegisterSmsCode);
    ASSERT_EQ(sent.size(), 1u);
    // Compares the whole body, so an added field fails as well as a missing one. The number sent
    // is the full one, not the masked text on screen.
    EXPECT_EQ(*sent[0].json(), (hv::Json{{"userNo", "A0003"},
                                         {"telphone", "13898765432"},
                                         {"clientImeiNo", hv::Device::identifierForVendor()}}));
    EXPECT_FALSE(form->isTelecomPhone());
    // The form keeps the digest the server sent, and the typed code is later compared through it.
    EXPECT_EQ(form->validCode(), MixUtil::md532("4321"));
    EXPECT_TRUE(overlayShows("驗證碼已發送至您 a@b.c 的郵箱，敬請查收！"));
    auto button = form->phoneKeyButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "剩余60秒");
    driver().advance(60);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "点击重新获取");
}

TEST_F(RegisterTableViewControllerTest, CodeRequestRefusedBeforeLookUpOrOffline) {
    form->getPhoneKey();
    EXPECT_TRUE(overlayShows(
        "請先聯繫A區人力資源服務中心(30165)/A區一站式(31636)/B區一站式(36546)維護手機號才能獲取驗證碼！"));
    lookUp("A0003");
    // Goes offline only after the look-up, which needs the network itself; otherwise the missing
    // number would be the reason for refusal again.
    setNetwork(0);
    form->getPhoneKey();
    EXPECT_TRUE(overlayShows("網絡不給力"));
    EXPECT_TRUE(sent(kRegisterSmsCode).empty());
}

TEST_F(RegisterTableViewControllerTest, ClientRouteAllowsFiveCodesPerNumberIn12Hours) {
    auto sms = hv::StandInSmsVerification::installShared();
    sms->registerApp("key", "secret");
    lookUp("A0004", {{"empName", "張淑芬"}, {"existUser", 0}, {"telphoneNo", "15387654321"}});
    // The countdown is cancelled after each send, so that what stops the sixth request is the
    // count for this number and not a running countdown.
    for (int i = 0; i < 5; ++i) {
        form->getPhoneKey();
        settle();
        form->phoneKeyButton()->cancelCountdown();
    }
    EXPECT_TRUE(form->isTelecomPhone());
    EXPECT_EQ(sms->sendCount(), 5);
    form->getPhoneKey();
    settle();
    EXPECT_EQ(sms->sendCount(), 5);
    EXPECT_TRUE(overlayShows("對不起，每12個小時只可發送5條驗證碼！"));
    // A request refused by the limit must not start a countdown, so the button stays usable.
    EXPECT_TRUE(form->phoneKeyButton()->isEnabled());
    EXPECT_TRUE(sent(kRegisterSmsCode).empty());
}

// The form that asked the text-message service for a code leaves before the answer:
// its busy overlay goes with it.
TEST_F(RegisterTableViewControllerTest, TheCodeOverlayEndsWhenTheFormLeavesBeforeTheService) {
    auto sms = hv::StandInSmsVerification::installShared();
    sms->registerApp("key", "secret");
    // A second form is needed because the fixture's own one is held by the form member and could
    // not be destroyed during the test.
    auto pushed = std::dynamic_pointer_cast<RegisterTableViewController>(
        hv::Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("register"));
    ASSERT_TRUE(pushed);
    form->navigationController()->pushViewController(pushed, false);
    settle();
    answer(kNameLookUp, {{"empName", "張淑芬"}, {"existUser", 0}, {"telphoneNo", "18912345678"}});
    pushed->userNoTxt->setText("A0004");
    pushed->checkValidTextField(*pushed->userNoTxt);
    settle();
    ASSERT_TRUE(pushed->phoneKeyButton()->isEnabled());
    pushed->getPhoneKey();
    ASSERT_TRUE(pushed->isTelecomPhone());
    ASSERT_TRUE(overlayShows("驗證碼獲取中..."));
    std::weak_ptr<RegisterTableViewController> gone = pushed;
    // No settle() since the request, so the service has not answered yet. Popping and resetting
    // drop the stack's and the test's references; if the pending callback also held the form, the
    // expired() assertion would fail.
    form->navigationController()->popViewControllerAnimated(false);
    pushed.reset();
    ASSERT_TRUE(gone.expired());
    settle();
    clock().advance(hv::Seconds(1));
    EXPECT_FALSE(overlayShows("驗證碼獲取中..."));
    // Leaving does not take back the request: the service still counts one send.
    EXPECT_EQ(sms->sendCount(), 1);
}

TEST_F(RegisterTableViewControllerTest, ClientRouteSendErrorShowsAlertAndEnablesButton) {
    auto sms = hv::StandInSmsVerification::installShared();
    sms->registerApp("key", "secret");
    // Makes the send fail. The alert carries the description but not the number 477, and the
    // button must be enabled again so that the person can retry.
    sms->scriptSend(hv::SmsVerificationError{477, "號碼無效"});
    lookUp("A0004", {{"empName", "張淑芬"}, {"existUser", 0}, {"telphoneNo", "18912345678"}});
    form->getPhoneKey();
    settle();
    auto alerts = hv::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "短信服務");
    EXPECT_EQ(alerts[0]->message(), "號碼無效");
    EXPECT_TRUE(form->phoneKeyButton()->isEnabled());
}

TEST_F(RegisterTableViewControllerTest, WrongOrMissingCodeKeepsTheUserOnTheForm) {
    lookUp("A0003");
    fillValid();
    // No code requested at all.
    form->registerPost();
    settle();
    EXPECT_TRUE(overlayShows("驗證碼輸入有誤！"));
    EXPECT_EQ(top(), form.get());

    // A code sent to one employee's phone does not confirm another employee.
    answer(kRegisterSmsCode, hv::Json{{"smsCode", MixUtil::md532("1234")}});
    form->getPhoneKey();
    settle();
    ASSERT_TRUE(form->validCode());
    // Looking up A0006 drops the digest obtained for A0003. The code "1234", which matched it a
    // moment ago, therefore no longer lets the form through.
    lookUp("A0006", {{"empName", "周"}, {"existUser", 0}, {"telphoneNo", "13700001111"}});
    EXPECT_FALSE(form->validCode());
    fillValid("1234");
    form->registerPost();
    settle();
    EXPECT_EQ(top(), form.get());
}

TEST_F(RegisterTableViewControllerTest, MessagesFocusTheLowestSection) {
    // Sections 0 and 4 both fail on submission. Each shows its own message, and focus goes to the
    // lower one. The messages are there as soon as registerPost() returns.
    form->userNoTxt->setText("123A");
    form->userPasswdTxt->setText("123");
    form->registerPost();
    EXPECT_EQ(form->footerMessage(0), "格式不正確");
    EXPECT_EQ(form->footerMessage(4), "密碼長度應在6﹣16位之間");
    EXPECT_TRUE(form->userNoTxt->isFirstResponder());
    EXPECT_EQ(top(), form.get());
}

TEST_F(RegisterTableViewControllerTest, ValidFormOpensAgreementWithEncryptedPassword) {
    lookUp("A0003");
    answer(kRegisterSmsCode, hv::Json{{"smsCode", MixUtil::md532("1234")}, {"sendValidType", 0}});
    form->getPhoneKey();
    settle();
    // Must come after the request, because getPhoneKey() empties the code field.
    fillValid("1234");
    form->registerPost();
    settle();
    auto agreement = dynamic_cast<AgreementViewController*>(top());
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->userNo, "A0003");
    EXPECT_EQ(agreement->userName, "陳志強");
    EXPECT_EQ(agreement->telphoneNo, "13898765432");
    EXPECT_FALSE(agreement->isJoinOnly);
    // Compared after decryption, so the check does not depend on what the encrypted text looks
    // like.
    EXPECT_EQ(keys.decryptBase64(agreement->password), "secret12");
}

// A server that keeps its codes to itself sends no digest: the person's code goes
// with the registration, and what the person reads is the server's verdict.
TEST_F(RegisterTableViewControllerTest, WithoutADigestTheServerChecksTheTypedCode) {
    // Without smsCode in the reply the form has nothing to compare, so a typed code of the right
    // shape must get through to the agreement page. This test goes through real typing and taps.
    answer(kNameLookUp, kUnregistered);
    answer(kRegisterSmsCode, hv::Json{{"sendValidType", 0}, {"validMail", ""}});
    answer("nau/insertUserInfo.action", hv::Json{{"errormessage", "驗證碼輸入有誤！"}}, 552);
    auto& d = driver();
    ASSERT_TRUE(d.type(form->userNoTxt, "a0003"));
    ASSERT_TRUE(d.pressReturn(form->userNoTxt));
    hv::BackgroundQueue::shared().waitIdle();
    // The code button needs the stored number; tapping before it arrives would be refused.
    hv::RunLoop::main().runUntil([&] { return !form->oldTelephoneNo().value_or("").empty(); }, hv::Seconds(5));
    ASSERT_TRUE(d.tap(form->phoneKeyButton()));
    settle();
    EXPECT_TRUE(overlayShows("驗證碼發送成功，請等待接收！"));
    ASSERT_TRUE(d.type(form->phoneKeyTxt, "2468"));
    ASSERT_TRUE(d.type(form->userPasswdTxt, "secret12"));
    ASSERT_TRUE(d.type(form->userConfirmPasswd, "secret12"));
    ASSERT_TRUE(d.tap(form->submitButton()));
    settle();
    ASSERT_TRUE(dynamic_cast<AgreementViewController*>(top())) << d.screen();
    // Registration is sent when the person agrees, not when the form is submitted, so the typed
    // code has to travel through the agreement page.
    ASSERT_TRUE(d.tap("同意"));
    settle();

    auto created = sent("nau/insertUserInfo.action");
    ASSERT_EQ(created.size(), 1u);
    auto body = created[0].json().value_or(hv::Json());
    EXPECT_EQ(hv::jsonText(body, "smsCode"), "2468");
    EXPECT_EQ(hv::jsonText(body, "userNo"), "A0003");
    EXPECT_TRUE(overlayShows("驗證碼輸入有誤！"));
    // A refused registration must not go on to log in.
    EXPECT_TRUE(sent("login/doLogin.action").empty());
}

TEST_F(RegisterTableViewControllerTest, PasswordThatCannotBeEncryptedIsRefused) {
    lookUp("A0003");
    answer(kRegisterSmsCode, hv::Json{{"smsCode", MixUtil::md532("1234")}});
    form->getPhoneKey();
    settle();
    fillValid("1234");
    // Six characters, but 18 bytes in UTF-8: the length rule has to count characters for this to
    // get past it. The code matches too, so encryption is the one step left that can refuse.
    form->userPasswdTxt->setText("密碼密碼密碼");
    form->userConfirmPasswd->setText("密碼密碼密碼");
    form->registerPost();
    settle();
    EXPECT_TRUE(overlayShows("密碼含有無法加密的字符，請修改後再試！"));
    EXPECT_EQ(top(), form.get());
}

}  // namespace
