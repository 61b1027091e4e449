/*
 * Tests the sign-up form of an activity: the server's questions become fields, and the replies go
 * out in one request together with the activity and the employee number. SetUp() answers what the
 * list underneath and the form ask for on opening. open() pushes the form over that list and
 * returns while the questions are still on their way, so each test decides when to settle(). A
 * sign-up that succeeds is recognised by the return to the list, one that fails by the form
 * staying on top.
 */
#include <gtest/gtest.h>

#include "campus/activities/ActivitySignUpViewController.h"
#include "campus/activities/ActivityViewController.h"
#include "core/Navigator.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/fields/FormTextField.h"

namespace hv::test {
namespace {

using SignUpForm = ActivitySignUpViewController;

class ActivitySignUpTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001");
        // The list beneath the form loads both of its channels when it appears, so both need an
        // answer even though these tests look at neither.
        answer(ActivityViewController::kActivitiesPath, Json{{"activityList", Json::array()}});
        answer(ActivityViewController::kPapersPath, Json{{"paperHeadList", Json::array()}});
        answer(SignUpForm::kPersonalPath, Json{{"emp", {{"departmentName", "工會辦公室"}}}});
    }
    // The form over the activities list, the questions answered after `delay` seconds.
    void open(const Json& questions, double delay = 0) {
        list = Navigator::make<ActivityViewController>(ActivityViewController::kStoryboard,
                                                       ActivityViewController::kIdentifier);
        window = show(list);
        settle();
        // The path constants lack the "/vlhb/" prefix, which has to be added when answering on the
        // server directly. This answer must be in place before the push, since the form asks for
        // its questions on opening.
        server().answer("POST", std::string("/vlhb/") + SignUpForm::kQuestionsPath, 200,
                        Json{{"activityRequestList", questions}, {"activityInfoId", 8106}}, Seconds(delay));
        form = Navigator::push<SignUpForm>(*list, ActivityViewController::kStoryboard, SignUpForm::kIdentifier,
                                  Json{{"signUpActivity", {{"activityInfoId", "8106"}, {"activityName", "攝影比賽"}}}});
        // No settle() follows, so the caller can still act on the form before the questions
        // arrive.
        ASSERT_TRUE(form);
    }
    std::shared_ptr<ActivityViewController> list;
    std::shared_ptr<SignUpForm> form;
    std::shared_ptr<Window> window;
};

TEST_F(ActivitySignUpTest, EveryQuestionIsAskedAndTheSignUpCarriesTheActivity) {
    // A question of type "B" brings a value list and is answered from a picker; type "A" takes
    // typed text. The delay of half a second keeps the form without questions until settle().
    ASSERT_NO_FATAL_FAILURE(open(Json::parse(R"([
        {"activityRequestId": "1", "requestName": "參賽組別", "requestType": "B",
         "activityReqValList": [{"requestValue": "風景組"}, {"requestValue": "人物組"}]},
        {"activityRequestId": "2", "requestName": "相機型號", "requestType": "A"},
        {"activityRequestId": "3", "requestName": "作品數量", "requestType": "B",
         "activityReqValList": [{"requestValue": "1"}, {"requestValue": "2"}]}])"), 0.5));
    EXPECT_FALSE(driver().tap("提交").ok);  // the questions are not there yet
    settle();
    ASSERT_EQ(form->questionFields.size(), 3u);  // a field for each, beyond two too
    EXPECT_EQ(form->BUTextField->text(), "工會辦公室");
    EXPECT_EQ(form->questionFields[0]->leftText(), "參賽組別:");

    ASSERT_TRUE(driver().tap(form->questionFields[0]).ok);
    // Rows count from zero, so row 1 is the second choice, 人物組.
    ASSERT_TRUE(driver().pickRow("signUpChoices", 1).ok) << driver().screen();
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(form->questionFields[0]->text(), "人物組");
    ASSERT_TRUE(driver().type(form->questionFields[1], "X100").ok);
    ASSERT_TRUE(driver().tap("提交").ok);
    EXPECT_EQ(overlayTexts().back(), "請完善相關信息！");  // the third is still open
    EXPECT_TRUE(sent(SignUpForm::kSubmitPath).empty());

    ASSERT_TRUE(driver().tap(form->questionFields[2]).ok);
    ASSERT_TRUE(driver().tap("確定").ok);  // not moved: the first choice
    answer(SignUpForm::kSubmitPath, Json{{"success", true}});
    ASSERT_TRUE(driver().tap("提交").ok);
    // Has to be checked before settle(): the request is still under way here, and afterwards the
    // form has left the screen.
    EXPECT_FALSE(form->submitBtn->isEnabled());  // one sign-up at a time
    settle();
    ASSERT_EQ(sent(SignUpForm::kSubmitPath).size(), 1u);
    // Replies keep the order of the questions. The activity's id goes out as text, although the
    // answer with the questions held it as the number 8106.
    EXPECT_EQ(sent(SignUpForm::kSubmitPath)[0].json().value_or(Json()), Json::parse(R"({"activityEnter": {
        "activityEntReqList": [{"activityRequestId": "1", "requestReply": "人物組"},
                               {"activityRequestId": "2", "requestReply": "X100"},
                               {"activityRequestId": "3", "requestReply": "1"}],
        "activityInfoId": "8106", "empNo": "A0001"}})"));
    EXPECT_EQ(list->navigationController()->topViewController(), list);
}

TEST_F(ActivitySignUpTest, AnActivityWithoutQuestionsSignsUpAtOnce) {
    ASSERT_NO_FATAL_FAILURE(open(Json::array()));
    settle();
    EXPECT_TRUE(form->questionFields.empty());
    EXPECT_EQ(*form->heightForRowAtIndexPath(*form->tableView(), {0, 0}), 150);
    // Status 551 makes this a refusal, with the reason in errormessage.
    answer(SignUpForm::kSubmitPath, Json{{"errormessage", "報名人數已滿！"}}, 551);
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    ASSERT_EQ(sent(SignUpForm::kSubmitPath).size(), 1u);
    // Without questions the list of replies is still sent, as an empty array; a missing key would
    // read as null here and fail the comparison.
    EXPECT_EQ(sent(SignUpForm::kSubmitPath)[0].json().value_or(Json())["activityEnter"]["activityEntReqList"], Json::array());
    EXPECT_TRUE(form->submitBtn->isEnabled());  // a failure leaves it to send again
    EXPECT_EQ(list->navigationController()->topViewController(), form);
}

}  // namespace
}  // namespace hv::test
