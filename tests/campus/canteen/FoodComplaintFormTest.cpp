/*
 * Drives the canteen complaint form as a user would and checks what it shows and what it sends.
 * The fixture logs in and prepares the server's answers, then open() pushes the form onto a
 * navigation stack, blank for a new complaint or with a filed record for reading. Helpers choose
 * the target, write the text and add a photo; the tests then read the form's fields, the recorded
 * requests and the controller on top of the stack. An answer has to be set before the step that
 * asks for it, and settle() has to run before the outcome of a request is read.
 */
#include "campus/canteen/FoodComplaintViewController.h"

#include "core/Navigator.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/fields/ReasonField.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

using Form = FoodComplaintViewController;

// Builds a record that opens the form in view mode. Keys in extra are added or replace the
// defaults; dealResult is not among the defaults, so a caller who wants a result row must pass it.
Json filedFoodComplaint(Json extra = Json::object()) {
    Json c = {{"complaintRecId", 9},       {"formNo", "FA20160009"}, {"targetScope", "一廠區"},
              {"target", "服務態度"},       {"complainContent", "打飯時催促"}, {"statusDesc", "駁回"},
              {"affixGroupNo", "G1"},      {"status", "X"}};
    c.update(extra);
    return c;
}

class FoodComplaintFormTest : public AppFixture {
protected:
    // Positions matter in these answers, because the tests pick by index: restaurant 0 is 一廠區 and
    // 1 is 宿舍區, object 0 is 飯菜質量 and 1 is 服務態度. A test that needs another answer sets it before it
    // opens the form.
    void SetUp() override {
        loginAs("A0001", "test-token", {{"userName", "王小明"}, {"mobilePhone", "13800000001"}});
        answer(Form::kRestaurantsPath,
               Json{{"restarants", {{{"areaNo", "P1"}, {"areaName", "一廠區"}}, {{"areaNo", "P2"}, {"areaName", "宿舍區"}}}}});
        answerCodeTable(Form::kObjectTable, Form::kObjectColumn, {{"01", "飯菜質量"}, {"02", "服務態度"}});
        answer("hr/queryAffix.action", Json{{"fileInfoList", Json::array()}});
    }
    // The record is handed over before the push, so the form has it when it first appears. A plain
    // root controller lies below, which gives 返回 somewhere to go and lets a test see that the form
    // has left.
    std::shared_ptr<Form> open(std::optional<Json> record = std::nullopt) {
        auto form = Navigator::make<Form>(Form::kStoryboard, Form::kIdentifier);
        if (record) form->setComplaint(recordFromJson<ComplaintRecord>(*record));
        auto root = std::make_shared<ViewController>();
        window = show(root);
        root->navigationController()->pushViewController(form, false);
        settle();
        return form;
    }
    std::shared_ptr<ViewController> top() {
        return std::dynamic_pointer_cast<NavigationController>(window->rootViewController())->topViewController();
    }
    // Picks one album picture through the panel; the server adopts group "G7" and lists it.
    void addPhoto() {
        // Both answers must be ready before the pick. The file list replaces the empty one from
        // SetUp for the rest of the test.
        answer("hr/permissionImgUpload.action", Json{{"affixGroupNo", "G7"}});
        answer("hr/queryAffix.action",
               Json{{"fileInfoList", {{{"affixId", 71}, {"fileName", "71.jpg"}, {"fileOldName", "IMG_0001.jpg"}}}}});
        ASSERT_NO_FATAL_FAILURE(pickAlbumPhoto());
    }
    // One picker serves both steps: after 餐廳確定 the same appealPicker lists the objects. Rows count
    // from zero, so (1, 0) gives 宿舍區-飯菜質量. A failed ASSERT only leaves this helper, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void chooseTarget(Form& form, int restaurant, int object) {
        ASSERT_TRUE(driver().tap(form.targetField()).ok);
        ASSERT_TRUE(driver().pickRow("appealPicker", restaurant).ok);
        ASSERT_TRUE(driver().tap("餐廳確定").ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow("appealPicker", object).ok);
        ASSERT_TRUE(driver().tap("內容確定").ok) << driver().screen();
    }
    // Typing adds to the text already there, so a caller who wants a fresh text clears the view
    // first. Giving up focus ends the editing before the next step.
    void write(Form& form, const std::string& text) {
        auto view = form.contentField()->view()->textView();
        ASSERT_TRUE(driver().type(view, text).ok);
        view->resignFirstResponder();
    }
    std::shared_ptr<Window> window;
};

// A missing and an empty result take no height. The short text gets 58, which is the floor of 21
// plus the same 37 that the long text gets.
TEST(FoodComplaintRowsTest, TheResultRowFitsItsTextWithAOneLineFloor) {
    EXPECT_EQ(Form::resultRowHeight(std::nullopt), 0);
    EXPECT_EQ(Form::resultRowHeight(std::string()), 0);
    EXPECT_EQ(Form::resultRowHeight(std::string("已整改。")), 58);
    const std::string longText(60, 'x');
    std::string chinese;
    for (int i = 0; i < 90; ++i) chinese += "改";
    // Measured with the real font and the screen width less 16, so the expectation follows the
    // screen size. The ASSERT below makes sure the sample is taller than the floor; otherwise the
    // sum would prove no growth.
    const double measured =
        TextMetrics::sizeOfText(chinese, Font::systemFontOfSize(14), Screen::mainSize().width - 16).height;
    ASSERT_GT(measured, 21);
    EXPECT_EQ(Form::resultRowHeight(chinese), measured + 5 + 37);
}

// The target field joins scope and object with a hyphen, and the state label shows statusDesc
// rather than the code X. View mode must refuse both taps and typing, and 返回 must leave with no
// alert to answer.
TEST_F(FoodComplaintFormTest, AFiledComplaintIsReadOnlyWithoutSubmitAndLeavesWithoutAsking) {
    auto form = open(filedFoodComplaint({{"dealResult", "經核查與監控記錄不符。"}}));
    EXPECT_TRUE(form->isViewMode());
    EXPECT_EQ(form->formNoLabel()->text(), "FA20160009");
    EXPECT_EQ(form->targetField()->text(), "一廠區-服務態度");
    EXPECT_EQ(form->contentField()->text(), "打飯時催促");
    EXPECT_EQ(form->stateLabel()->text(), "駁回");
    EXPECT_EQ(form->resultLabel()->text(), "經核查與監控記錄不符。");
    EXPECT_EQ(form->resultRow()->frame().height(), 58);
    EXPECT_TRUE(form->submitButton()->isHidden());
    EXPECT_FALSE(driver().tap(form->targetField()).ok);
    EXPECT_FALSE(driver().type(form->contentField()->view()->textView(), "再寫").ok);
    // Calling back() on an empty vector is undefined, so a request is required first. Its group G1
    // comes from the record.
    ASSERT_FALSE(sent("hr/queryAffix.action").empty());
    EXPECT_EQ(jsonText(*sent("hr/queryAffix.action").back().json(), "affixGroupNo"), "G1");
    ASSERT_TRUE(driver().tap("返回").ok);
    settle();
    EXPECT_NE(top(), form);

    // Without dealResult the row is hidden. The record carries no phone, so the number shown is
    // the logged-in user's.
    auto without = open(filedFoodComplaint());
    EXPECT_TRUE(without->resultRow()->isHidden());
    EXPECT_EQ(without->telLabel()->text(), "13800000001");
}

TEST_F(FoodComplaintFormTest, AMissingPhoneShowsNoInformation) {
    // Null and empty must look alike. Logging in again replaces the user from SetUp before the new
    // form reads the phone.
    for (Json phone : {Json(nullptr), Json("")}) {
        loginAs("A0001", "test-token", {{"userName", "王小明"}, {"mobilePhone", phone}});
        auto form = open();
        EXPECT_EQ(form->telLabel()->text(), "暫無信息") << phone.dump();
    }
}

TEST_F(FoodComplaintFormTest, TheTargetIsARestaurantThenAnObjectInOnePickerAndLeavingBetweenDropsBoth) {
    auto form = open();
    EXPECT_EQ(form->stateLabel()->text(), "開立");
    ASSERT_NO_FATAL_FAILURE(chooseTarget(*form, 1, 0));
    EXPECT_EQ(form->targetField()->text(), "宿舍區-飯菜質量");
    EXPECT_EQ(form->complaintCheck().targetScope, "宿舍區");
    EXPECT_EQ(form->complaintCheck().target, "飯菜質量");

    // Cancelling (or closing) after the restaurant drops what was there before.
    ASSERT_TRUE(driver().tap(form->targetField()).ok);
    // No row is picked this time, yet the field gets 一廠區 and not the earlier 宿舍區: the picker
    // starts again at its first row. The restaurant is shown at once, before an object is known.
    ASSERT_TRUE(driver().tap("餐廳確定").ok);
    EXPECT_EQ(form->targetField()->text(), "一廠區");
    ASSERT_TRUE(driver().tap("取消").ok);
    EXPECT_EQ(form->targetField()->text(), "");
    EXPECT_FALSE(form->complaintCheck().targetScope);
    EXPECT_FALSE(form->complaintCheck().target);
    ASSERT_TRUE(driver().tap(form->targetField()).ok);
    ASSERT_TRUE(driver().tap("餐廳確定").ok);
    // Losing focus without a button must undo the half-made choice just as 取消 does.
    form->targetField()->resignFirstResponder();
    EXPECT_EQ(form->targetField()->text(), "");
    EXPECT_FALSE(form->complaintCheck().targetScope);
}

// With an empty list there is no row to take, so the confirm must not go on to the objects: it
// closes the picker and leaves the scope unset.
TEST_F(FoodComplaintFormTest, WithoutRestaurantsTheFirstConfirmChoosesNothing) {
    answer(Form::kRestaurantsPath, Json{{"restarants", Json::array()}});
    auto form = open();
    ASSERT_TRUE(driver().tap(form->targetField()).ok);
    ASSERT_TRUE(driver().tap("餐廳確定").ok);
    EXPECT_FALSE(form->targetField()->isFirstResponder());
    EXPECT_EQ(form->targetField()->text(), "");
    EXPECT_FALSE(form->complaintCheck().targetScope);
}

// The photo comes last to show that a target and a text alone do not enable the button.
TEST_F(FoodComplaintFormTest, SubmitNeedsAPhotoATargetAndAText) {
    auto form = open();
    auto submit = form->submitButton();
    ASSERT_NO_FATAL_FAILURE(chooseTarget(*form, 0, 1));
    ASSERT_NO_FATAL_FAILURE(write(*form, "排隊時被催促"));
    EXPECT_FALSE(submit->isEnabled());
    EXPECT_EQ(submit->alpha(), 0.4);
    ASSERT_NO_FATAL_FAILURE(addPhoto());
    EXPECT_TRUE(submit->isEnabled());
    EXPECT_EQ(submit->alpha(), 1.0);
    // Only blanks count as no text.
    form->contentField()->view()->textView()->setText("");
    ASSERT_NO_FATAL_FAILURE(write(*form, "  \n "));
    EXPECT_FALSE(submit->isEnabled());
    EXPECT_FALSE(driver().tap(submit).ok);
}

TEST_F(FoodComplaintFormTest, OneTapFilesOneUnnamedComplaintWithTheTextAsTyped) {
    // The delay keeps the request open long enough for the second tap to fall within it.
    server().answer("POST", std::string("/vlhb/") + Form::kSubmitPath, 200, Json{{"success", true}}, Seconds(0.3));
    auto form = open();
    ASSERT_NO_FATAL_FAILURE(chooseTarget(*form, 0, 1));
    ASSERT_NO_FATAL_FAILURE(write(*form, " 排隊時被催促\n"));
    ASSERT_NO_FATAL_FAILURE(addPhoto());
    ASSERT_TRUE(driver().tap(form->submitButton()).ok);
    EXPECT_FALSE(driver().tap(form->submitButton()).ok);  // off while its request runs
    settle();
    auto filed = sent(Form::kSubmitPath);
    ASSERT_EQ(filed.size(), 1u);
    // The whole body is compared, so an extra or a missing key fails too. Blanks around the text
    // are sent untouched, G7 is the group the upload returned, and creater is the login account.
    EXPECT_EQ(*filed[0].json(), (Json{{"complaint",
                                       {{"target", "服務態度"},
                                        {"isRealName", "N"},
                                        {"targetScope", "一廠區"},
                                        {"complainContent", " 排隊時被催促\n"},
                                        {"affixGroupNo", "G7"},
                                        {"creater", "A0001"}}}}));
    EXPECT_NE(top(), form);
}

// No delete request may go out after the 500, because another try still refers to the uploaded
// group.
TEST_F(FoodComplaintFormTest, AFailedSubmitKeepsEverythingForAnotherTry) {
    answer(Form::kSubmitPath, Json{{"errormessage", "服務器繁忙"}}, 500);
    auto form = open();
    ASSERT_NO_FATAL_FAILURE(chooseTarget(*form, 0, 0));
    ASSERT_NO_FATAL_FAILURE(write(*form, "湯裡有頭髮"));
    ASSERT_NO_FATAL_FAILURE(addPhoto());
    ASSERT_TRUE(driver().tap(form->submitButton()).ok);
    settle();
    EXPECT_EQ(top(), form);
    EXPECT_TRUE(form->submitButton()->isEnabled());
    EXPECT_EQ(form->targetField()->text(), "一廠區-飯菜質量");
    EXPECT_TRUE(sent("hr/deletePermissionImgs.action").empty());
}

// The photo is on the server before anything is submitted, so giving up has to remove it there.
// One delete in total also shows that 繼續編輯 sent none.
TEST_F(FoodComplaintFormTest, LeavingWithOnlyAPhotoAsksAndGivingUpDeletesItOnTheServer) {
    answer("hr/deletePermissionImgs.action", Json{{"success", true}});
    auto empty = open();
    ASSERT_TRUE(driver().tap("返回").ok);
    settle();
    EXPECT_NE(top(), empty);  // nothing entered: no question

    auto form = open();
    ASSERT_NO_FATAL_FAILURE(addPhoto());
    ASSERT_TRUE(driver().tap("返回").ok);
    ASSERT_TRUE(driver().tapAlertButton("繼續編輯").ok);
    EXPECT_EQ(top(), form);
    ASSERT_TRUE(driver().tap("返回").ok);
    ASSERT_TRUE(driver().tapAlertButton("放棄").ok);
    settle();
    auto removed = sent("hr/deletePermissionImgs.action");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(*removed[0].json(), (Json{{"affixGroupNo", "G7"}}));
    EXPECT_NE(top(), form);
}

// The limit counts UTF-16 units. With 199 used one is left, so 菜湯 keeps only 菜, and a character
// that needs two units is dropped whole.
TEST_F(FoodComplaintFormTest, TypingStopsAtTwoHundredCharactersWithoutSplittingOne) {
    auto form = open();
    auto view = form->contentField()->view()->textView();
    std::string chinese;
    for (int i = 0; i < 199; ++i) chinese += "飯";
    struct Case {
        std::string paste, kept;
    };
    const Case cases[] = {
        {"菜湯", "菜"},
        {"abc", "a"},
        {"😀", ""},          // two units with one left: the emoji is not split
        {"e\xcc\x81", ""},  // e with a combining accent is one character of two units
    };
    for (const Case& c : cases) {
        view->setText(chinese);
        ASSERT_TRUE(driver().tap(view).ok);
        // Some cases keep nothing of the paste, so the resulting text is compared and not the
        // outcome of typing.
        driver().type(view, c.paste);
        EXPECT_EQ(view->text(), chinese + c.kept) << c.paste;
        view->resignFirstResponder();
    }
}

}  // namespace
}  // namespace hv::test
