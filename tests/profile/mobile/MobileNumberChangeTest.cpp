/*
 * Covers changing a mobile number by filing an application, along three routes. With a new number
 * typed on the entry screen, the server sends the code to it and the verification screen files at
 * once. Without one, the SMS service checks the current number first and a detail screen then
 * takes the new number. Without a login, the detail screen is opened directly and needs a photo
 * instead of a code. SetUp registers the replies for filing; a test with a user must add the login
 * and its records before opening a screen.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "platform/core/Log.h"
#include "platform/services/StandInSmsVerification.h"
#include "platform/ui/Button.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "profile/lists/PersonalEditApplyTableViewController.h"
#include "profile/mobile/ChangeMobileDetailViewController.h"
#include "profile/mobile/ChangeMobileViewController.h"
#include "profile/mobile/MobileCell.h"
#include "profile/mobile/PersonalMobileViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"

namespace hv::test {
namespace {

// The hr/ actions serve the logged-in routes. The hr_nau/ ones further down are used without a
// login, and their query and save must carry no token.
const char* kMobileRecord = "hr/personalApply_queryPersonalInfo.action";
const char* kMobileApplications = "hr/personalApply_queryPersonalApplys.action";
const char* kSendCode = "hr/personalApply_sendSmsCode.action";
const char* kMobileSave = "hr/personalApply_savePersonalApplys.action";
const char* kMobileState = "hr/personalApply_updateInfoEditApplyState.action";
const char* kNoLoginQuery = "hr_nau/queryPersonalInfo.action";
const char* kNoLoginSave = "hr_nau/savePhoneWhenNoLogin.action";
const char* kNoLoginState = "hr_nau/updateInfoEditApplyStateWhenNoLogin.action";

// Builds one application that changes the number to the given one. personalInfoApplyHId is id plus
// 100, so id 5 gives 105 and the two ids of a record differ. The number sits in changeFields,
// which is where the duplicate check has to find it.
Json mobileApply(long long id, const std::string& status, const std::string& to) {
    return Json{{"personalInfoApplyBId", id},
                {"personalInfoApplyHId", id + 100},
                {"personalInfoApplStatus", status},
                {"applyType", "E"},
                {"creater", "A0001"},
                {"changeFields", Json::array({Json{{"changedFieldNo", "MOBILE_PHONE"}, {"currentValue", to}}})}};
}

class MobileNumberChangeTest : public AppFixture {
protected:
    // Registers successful replies for both kinds of filing but does not log in, because the
    // no-login test depends on starting without a user.
    void SetUp() override {
        sms = StandInSmsVerification::installShared();
        sms->registerApp("key", "secret");
        // The ids 7001 here and 8001 below differ, so a state update shows which save reply its id
        // was taken from.
        answer(kMobileSave, Json{{"personApplyB", {{"personalInfoApplyHId", 7001}, {"personalInfoApplStatus", "1"}}}});
        answer(kMobileState, Json{{"status", "1"}});
        answer(kNoLoginQuery, Json{{"emp", {{"empNo", "A0003"}, {"empName", "陳志強"}, {"deptNo", "D300"}}}});
        answer(kNoLoginSave, Json{{"personApplyB", {{"personalInfoApplyHId", 8001}, {"empNo", "A0003"}}}});
        answer(kNoLoginState, Json{{"status", "V"}});
    }
    void TearDown() override { SmsVerification::install(nullptr); }

    // Call this before openEntry, whose screens show this data. mobile becomes the current number,
    // and applications are the ones filed earlier, none by default.
    void loggedInWith(const std::string& mobile, std::vector<Json> applications = {}) {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"deptNo", "D100"}});
        answer(kMobileRecord, Json{{"emp", {{"empNo", "A0001"}, {"mobilePhone", mobile}}}});
        answer(kMobileApplications, Json{{"personApplyBs", applications}});
    }
    // The entry screen over the list, as the type menu opens it (or the list, with a record).
    void openEntry(std::optional<Json> stored = std::nullopt) {
        // List, window and entry are all made anew, so a test can call this repeatedly and get an
        // entry screen without earlier input.
        list = Navigator::make<PersonalEditApplyTableViewController>("Service", "personalEdit");
        window = show(list);
        settle();
        // A stored record travels under onePersonalInfo; an empty object opens the screen for a
        // new application.
        Json values = stored ? Json{{"onePersonalInfo", *stored}} : Json::object();
        entry = Navigator::push<PersonalMobileViewController>(*list, "Service", "personalMobileVC", values);
        ASSERT_TRUE(entry);
        settle();
    }
    // Asks the data source for the cell instead of going through the driver, so the text can be
    // read without scrolling or tapping. The section is fixed at 0.
    std::string rowText(TableView& table, std::size_t row) {
        return table.dataSource()->cellForRowAtIndexPath(table, {0, row})->textLabel()->text();
    }
    void typeNewNumber(const std::string& number) {
        ASSERT_TRUE(driver().clear("newMobileField").ok) << driver().screen();
        ASSERT_TRUE(driver().type("newMobileField", number).ok) << driver().screen();
        // The number is checked when the field is left. Without this line a following tap on next
        // could act on the state from before the typing.
        window->endEditing(true);
        settle();
    }
    void tapNext() {
        ASSERT_TRUE(driver().tap("nextBtn").ok) << driver().screen();
        settle();
    }
    template <class Screen>
    std::shared_ptr<Screen> top() {
        // Gives null when the top screen is of another type, so asserting the result also proves
        // which screen is open. shared_from_this turns the raw pointer into shared ownership.
        return std::dynamic_pointer_cast<Screen>(window->topViewController()->shared_from_this());
    }
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }
    // The verification screen: code asked for and typed, then next.
    void verifyWith(const std::string& code) {
        // The field is not cleared here, so a caller entering a second code clears it first.
        // Asking for a code is also left to the caller.
        ASSERT_TRUE(driver().type("vaildCodeTxt", code).ok) << driver().screen();
        ASSERT_NO_FATAL_FAILURE(tapNext());
    }

    std::shared_ptr<StandInSmsVerification> sms;
    std::shared_ptr<PersonalEditApplyTableViewController> list;
    std::shared_ptr<PersonalMobileViewController> entry;
    std::shared_ptr<Window> window;
};

TEST_F(MobileNumberChangeTest, TheNewNumberIsCheckedBeforeTheVerificationOpens) {
    loggedInWith("13812345678", {mobileApply(1, "4", "13700009999")});
    ASSERT_NO_FATAL_FAILURE(openEntry());
    EXPECT_EQ(entry->title(), "接收驗證碼手機號");
    EXPECT_EQ(rowText(*entry->tv1, 0), "原手機號:13812345678");
    EXPECT_EQ(rowText(*entry->tv1, 1), "新手機號");
    // tv2 is hidden until the row for the new number is tapped, which is why each case below
    // repeats that tap before it types.
    EXPECT_TRUE(entry->tv2->isHidden());
    ASSERT_TRUE(driver().tapRow(entry->tv1, 0, 1).ok);
    EXPECT_FALSE(entry->tv2->isHidden());

    struct Case {
        std::vector<std::string> typed;  // in order, each checked when its editing ends
        std::string message;             // what next says; empty: the verification opens
    };
    // A good number does not survive a bad one typed after it: 13900002222 followed by 139 makes
    // next refuse instead of going on with the first number. The message also tells the two
    // situations apart, since with nothing accepted so far it asks for a number, and after a good
    // one it asks for a correct one.
    const Case cases[] = {
        {{"1701234567"}, "請輸入手機號碼"},                      // nothing accepted yet
        {{"17012345678"}, "請輸入手機號碼"},                     // 17 is no mobile prefix here
        {{"13900002222", "13812345678"}, "請輸入正確的手機號"},  // the current number after a good one
        {{"13900002222", "139"}, "請輸入正確的手機號"},
        {{"13700009999"}, "已申請過相同內容！"},                 // filed before, whatever its state
        {{" 13900002222 "}, ""},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh entry screen, so a number accepted in one case cannot carry over
        // into the next.
        ASSERT_NO_FATAL_FAILURE(openEntry());
        ASSERT_TRUE(driver().tapRow(entry->tv1, 0, 1).ok);
        for (const auto& number : c.typed) ASSERT_NO_FATAL_FAILURE(typeNewNumber(number));
        ASSERT_NO_FATAL_FAILURE(tapNext());
        if (c.message.empty()) {
            auto verify = top<ChangeMobileViewController>();
            ASSERT_TRUE(verify) << c.typed.back();
            // The padded input arrives here without its spaces, so the number is trimmed before it
            // is passed on.
            EXPECT_EQ(verify->descLabel->text(), "請輸入現手機號13900002222收到的短信驗證碼");
        } else {
            EXPECT_EQ(lastOverlay(), c.message) << c.typed.back();
            // A refusal must leave the user on the entry screen, where the number can be
            // corrected.
            EXPECT_EQ(window->topViewController(), entry.get());
        }
    }
}

TEST_F(MobileNumberChangeTest, AStoredApplicationOnlyShowsItsNumbers) {
    loggedInWith("13812345678");
    ASSERT_NO_FATAL_FAILURE(openEntry(mobileApply(5, "1", "13900002222")));
    // With a stored record the rows change their meaning: row 0 shows the number applied for and
    // the current number moves down to row 1.
    EXPECT_EQ(rowText(*entry->tv1, 0), "手機號修改為:13900002222");
    EXPECT_EQ(rowText(*entry->tv1, 1), "原手機號:13812345678");
    EXPECT_FALSE(driver().tap("nextBtn").ok);
    EXPECT_TRUE(entry->tv2->isHidden());
}

TEST_F(MobileNumberChangeTest, NewNumberRouteSendsTheServerCodeWithTheApplicationOnce) {
    loggedInWith("13812345678");
    // This is the one test that registers a reply for the send action; the route through the
    // current number expects no request to it.
    answer(kSendCode, Json{{"sendValidType", 0}});
    ASSERT_NO_FATAL_FAILURE(openEntry());
    ASSERT_TRUE(driver().tapRow(entry->tv1, 0, 1).ok);
    ASSERT_NO_FATAL_FAILURE(typeNewNumber("13900002222"));
    ASSERT_NO_FATAL_FAILURE(tapNext());
    auto verify = top<ChangeMobileViewController>();
    ASSERT_TRUE(verify);

    // No code asked for: a well-formed code is still wrong, and nothing is filed.
    ASSERT_NO_FATAL_FAILURE(verifyWith("2468"));
    EXPECT_EQ(lastOverlay(), "驗證碼填寫有誤！");
    // The form of the code is judged before the question whether a code was asked for: 24689 fails
    // by its length and 24a8 by its letter, while 2468 above got as far as the other message.
    for (const auto& [typed, message] : {std::pair<std::string, std::string>{"", "不能為空"},
                                         {"24689", "驗證碼為4位數字"}, {"24a8", "驗證碼為4位數字"}}) {
        driver().clear("vaildCodeTxt");
        ASSERT_NO_FATAL_FAILURE(verifyWith(typed));
        EXPECT_EQ(lastOverlay(), message) << typed;
    }
    EXPECT_TRUE(sent(kMobileSave).empty());

    ASSERT_TRUE(driver().tap("getKeyBtn").ok);
    settle();
    // On this route the server sends the code, and it goes to the new number, not to the current
    // one.
    EXPECT_EQ(sent(kSendCode).at(0).json().value(), (Json{{"telephone", "13900002222"}}));
    EXPECT_EQ(lastOverlay(), "驗證碼發送成功，請等待接收！");
    EXPECT_EQ(verify->getKeyBtn->currentTitle(), "剩余60秒");
    EXPECT_FALSE(driver().tap("getKeyBtn").ok);
    // Moves the driver's clock on by the full 60 seconds of the countdown, after which the button
    // can ask again.
    driver().advance(60);
    EXPECT_EQ(verify->getKeyBtn->currentTitle(), "点击重新获取");
    EXPECT_TRUE(verify->getKeyBtn->isEnabled());

    driver().clear("vaildCodeTxt");
    ASSERT_TRUE(driver().type("vaildCodeTxt", "2468").ok);
    // verifyWith is not used here because it settles after the tap. Without settling, the first
    // filing is still under way when the second tap comes.
    ASSERT_TRUE(driver().tap("nextBtn").ok);
    // One filing at a time.
    EXPECT_FALSE(driver().tap("nextBtn").ok);
    settle();
    ASSERT_EQ(sent(kMobileSave).size(), 1u);
    Json body = sent(kMobileSave).at(0).json().value();
    EXPECT_EQ(body["smsCode"], "2468");
    EXPECT_EQ(body["deptNo"], "D100");
    EXPECT_EQ(body["personApplyB"]["personalInfoApplStatus"], "1");
    // The comparison is exact, so it also proves that no previousValue is sent on this route; the
    // route through the current number does send one.
    EXPECT_EQ(body["personApplyB"]["changeFields"],
              Json::array({Json{{"changedFieldNo", "MOBILE_PHONE"}, {"changedFieldName", "手機號"},
                                {"currentValue", "13900002222"}}}));
    // The id 7001 exists nowhere but in the save's reply, so the state update has to wait for that
    // reply.
    EXPECT_EQ(sent(kMobileState).at(0).json().value(), (Json{{"personalInfoApplyHId", 7001}, {"status", "1"}}));
    // Success closes both the entry and the verification screen and returns to the list below
    // them.
    EXPECT_EQ(window->topViewController(), list.get());
    EXPECT_EQ(lastOverlay(), "手機號碼信息變更申請單變更成功");
}

TEST_F(MobileNumberChangeTest, CurrentNumberRouteChecksTheServiceCodeThenFilesTheNewNumber) {
    loggedInWith("13312345678", {mobileApply(1, "X", "13700009999")});
    ASSERT_NO_FATAL_FAILURE(openEntry());
    // Next without a typed number chooses the other route, in which the user first proves to hold
    // the current number.
    ASSERT_NO_FATAL_FAILURE(tapNext());
    auto verify = top<ChangeMobileViewController>();
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->descLabel->text(), "請輸入原手機號13312345678收到的短信驗證碼");
    ASSERT_TRUE(driver().tap("getKeyBtn").ok);
    settle();
    // Here the SMS service sends the code, so the server's send action stays unused and the code
    // is read back from the service.
    EXPECT_TRUE(sent(kSendCode).empty());
    EXPECT_EQ(lastOverlay(), "驗證碼已發送！");
    const std::string code = sms->codeSentTo("13312345678").value_or("");
    // The wrong code is picked to differ from the real one, whatever the service has generated.
    ASSERT_NO_FATAL_FAILURE(verifyWith(code == "0000" ? "0001" : "0000"));
    EXPECT_EQ(lastOverlay(), "468:驗證碼錯誤");
    driver().clear("vaildCodeTxt");
    ASSERT_NO_FATAL_FAILURE(verifyWith(code));
    auto detail = top<ChangeMobileDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->curTelNoLabel->text(), "當前手機號:13312345678");
    // A logged-in user has proved the number by code, so the screen has no photo panel; in the
    // no-login test the panel exists.
    EXPECT_FALSE(detail->photoBigView);

    // Earlier applications' numbers and the current number are refused here too.
    for (const auto& [number, message] : {std::pair<std::string, std::string>{"13700009999", "已申請過相同內容！"},
                                          {"13312345678", "新手機號與原手機號相同"}}) {
        ASSERT_NO_FATAL_FAILURE(typeNewNumber(number));
        EXPECT_EQ(lastOverlay(), message);
        EXPECT_EQ(detail->numberCell->desc->rightImgName(), "wrong16");
        // Leaving the field gives the exact reason, and next then refuses with a general message,
        // so the refused number cannot be filed by ignoring the first one.
        ASSERT_NO_FATAL_FAILURE(tapNext());
        EXPECT_EQ(lastOverlay(), "請輸入正確的手機號");
    }
    ASSERT_NO_FATAL_FAILURE(typeNewNumber("13900002222"));
    ASSERT_NO_FATAL_FAILURE(tapNext());
    Json body = sent(kMobileSave).at(0).json().value();
    // The code was typed on the previous screen and has to be handed over to this one, because the
    // save carries it.
    EXPECT_EQ(body["smsCode"], code);
    EXPECT_EQ(body["personApplyB"]["changeFields"][0]["previousValue"], "13312345678");
    EXPECT_EQ(window->topViewController(), list.get());
}

TEST_F(MobileNumberChangeTest, NoLoginFilingNeedsAPhotoCarriesNoTokenAndIsSentOnce) {
    // Without a login there is no user to take the current number from, so the number, the
    // employee and the upload addresses all come in through these values.
    Json values{{"curTelNo", "13898765432"},
                {"isEdit", true},
                {"empNo", "A0003"},
                {"upLoadRequestUrl", "http://127.0.0.1:1/up"},
                {"queryAffixRequestUrl", "http://127.0.0.1:1/list"},
                {"delectRequestUrl", "http://127.0.0.1:1/del"}};
    auto opener = std::make_shared<ViewController>();
    window = show(opener);
    auto detail = Navigator::push<ChangeMobileDetailViewController>(*opener, "Service", "changeMobileDetailVC", values);
    ASSERT_TRUE(detail);
    settle();
    // Opening the screen is enough to send the query; nothing has been tapped yet.
    auto query = sent(kNoLoginQuery).at(0);
    EXPECT_EQ(query.json().value(), (Json{{"empNo", "A0003"}}));
    EXPECT_FALSE(query.header("token"));
    EXPECT_EQ(detail->photoBigView->uploadPicRequestRUL, "http://127.0.0.1:1/up");
    EXPECT_EQ(detail->photoBigView->scrollV->contentSize().width, 286);
    // The photo panel is locked until a new number has been accepted: isEdit is false here and
    // turns true after the typing below.
    EXPECT_FALSE(detail->photoBigView->isEdit());

    ASSERT_NO_FATAL_FAILURE(typeNewNumber("13900002222"));
    EXPECT_TRUE(detail->photoBigView->isEdit());
    // The number is good, so this refusal comes from the absent photo alone.
    ASSERT_NO_FATAL_FAILURE(tapNext());
    EXPECT_EQ(lastOverlay(), "請上傳所需圖片");
    EXPECT_TRUE(sent(kNoLoginSave).empty());

    // Fills the panel directly with a group number and a single blank item, which counts as one
    // photo without running an upload.
    detail->photoBigView->affixGroupNo = "G9";
    detail->photoBigView->photoItem.assign(1, PhotoItem{});
    ASSERT_NO_FATAL_FAILURE(tapNext());
    ASSERT_EQ(sent(kNoLoginSave).size(), 1u);
    auto save = sent(kNoLoginSave).at(0);
    EXPECT_FALSE(save.header("token"));
    Json body = save.json().value();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    // Comparing the list of keys shows that no smsCode is sent and also fixes their order. Sorted
    // keys would begin with deptNo, so Json has to keep the order of insertion.
    EXPECT_EQ(keys, (std::vector<std::string>{"personApplyB", "empNo", "deptNo"}));
    EXPECT_EQ(body["personApplyB"]["personalInfoApplStatus"], "V");
    EXPECT_EQ(body["personApplyB"]["affixGroupNo"], "G9");
    EXPECT_EQ(body["personApplyB"]["creater"], "A0003");
    // The previous value is the curTelNo passed in at creation, as the employee query returned no
    // number.
    EXPECT_EQ(body["personApplyB"]["changeFields"][0]["previousValue"], "13898765432");
    EXPECT_EQ(sent(kNoLoginState).at(0).json().value(), (Json{{"personalInfoApplyHId", 8001}, {"status", "V"}}));
    EXPECT_EQ(lastOverlay(), "提交成功!請到一站式服務中心驗證附件的原件");
    // Filed: a second tap does not file it again.
    EXPECT_FALSE(driver().tap("nextBtn").ok);
    // Unlike the logged-in routes, the screen stays open after the filing, so the locked next
    // button is what prevents a second one.
    EXPECT_EQ(window->topViewController(), detail.get());
}

}  // namespace
}  // namespace hv::test
