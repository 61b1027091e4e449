/*
 * Checks the club screens from the list of clubs through a club's detail to the join form and its
 * sign-off, together with the record parsing and button rules beneath them. Canned JSON becomes a
 * ClubRecord, whose status, membership and form number decide the join button's look and which
 * parts of the form can be used. Screen tests register their answers first, then push a configured
 * screen over an empty root, so that going back has somewhere to land. What a screen did is read
 * from its fields, from the logged requests and from top(), the controller now in front.
 */
#include <gtest/gtest.h>

#include "core/AppConfig.h"
#include "core/Navigator.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/fields/ReasonField.h"
#include "union/clubs/ClubAllianceViewController.h"
#include "union/clubs/ClubDetailViewController.h"
#include "union/clubs/ClubJoinButton.h"
#include "union/clubs/ClubJoinFormViewController.h"
#include "union/clubs/ClubRecord.h"

namespace hv::test {
namespace {

using Alliance = ClubAllianceViewController;
using Detail = ClubDetailViewController;
using JoinForm = ClubJoinFormViewController;
// Kept as std::string because the delayed answers below prepend "/vlhb/" with +, which two plain
// character pointers would not allow.
const std::string kClubsPath = "party/union_queryAllUnions.action";
const std::string kAnnouncementPath = "nau/announcement_queryAnnounceById.action";
const std::string kDetailPath = "party/union_queryUnionInfoById.action";
const std::string kSubmitPath = "party/union_submitUnionApply.action";

// The id is part of the name, so club(2) can be tapped as "攝影社2". Values in extra replace the
// defaults, and a null there leaves the key present with no value.
Json club(int id, Json extra = Json::object()) {
    Json c = {{"unionInfoId", id},
              {"unionName", "攝影社" + std::to_string(id)},
              {"unionDesc", "外拍與交流"},
              {"unionManagerEmpNo", "B0101"},
              {"unionManagerEmpName", "林志明"},
              {"unionManagerMail", "photo@campus.example"},
              {"telephone", "0755-2801001"},
              {"logoUrl", "union/logo/photo.png"},
              {"bgUrl", "union/bg/photo.png"}};
    c.update(extra);
    return c;
}

TEST(ClubRecordTest, AnIdSentAsANumberIsKeptAsTextAndHandedOnAsTheSameNumber) {
    // Each id arrives in the other type than the record keeps: the text "3" becomes the number 3,
    // while the number 8702 becomes text and enterId() turns it back into a number.
    auto record = recordFromJson<ClubRecord>(Json{{"unionInfoId", "3"}, {"unionEnterId", 8702}});
    EXPECT_EQ(record.unionInfoId, 3);
    EXPECT_EQ(record.unionEnterId, "8702");
    EXPECT_EQ(record.enterId(), 8702);
    // Absent keys stay empty instead of becoming "", a difference the button's rules depend on.
    EXPECT_FALSE(record.status);
    EXPECT_FALSE(record.formNo);
}

TEST(ClubJoinButtonTest, TheButtonFollowsTheMembersRelationToTheClub) {
    struct Case {
        Json fields;
        // An empty optional is an expected result, not a skipped check: lookFor() must then leave
        // that property undecided.
        std::optional<std::string> title;
        std::optional<bool> enabled;
    };
    // A joined club's button is enabled only with a form number, as the first two rows show. A
    // rejected application offers joining again to a non-member, but for a member ("X" with "Y")
    // neither title nor state is decided.
    const Case cases[] = {
        {{{"status", "2"}, {"formNo", "UA1"}}, "已加入", true},
        {{{"status", "2"}}, "已加入", false},
        {{{"status", "2"}, {"isUnionMember", "N"}}, "已加入", false},
        {{{"status", "S"}, {"isUnionMember", "N"}}, "審核中", std::nullopt},
        {{{"status", "X"}, {"isUnionMember", "N"}}, "加入社團", std::nullopt},
        {Json::object(), "加入社團", std::nullopt},
        {{{"status", "0"}, {"isUnionMember", "Y"}}, "加入社團", std::nullopt},
        {{{"status", "X"}, {"isUnionMember", "Y"}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto look = ClubJoinButton::lookFor(recordFromJson<ClubRecord>(c.fields));
        EXPECT_EQ(look.title, c.title) << c.fields.dump();
        EXPECT_EQ(look.enabled, c.enabled) << c.fields.dump();
    }
}

class ClubScreensTest : public AppFixture {
protected:
    void SetUp() override {
        // Both phone numbers come back in the submitted application, which takes them from the
        // login rather than from typing.
        loginAs("A0001", "test-token", {{"userName", "王小明"}, {"mobilePhone", "13800000001"}, {"telephone", "6601"}});
        answer("hr/personalApply_queryPersonalInfo.action", Json{{"emp", {{"departmentName", "製造一處"}}}});
        answer("workflow/workFlow_queryFormModel.action", Json{{"wfModelList", Json::array()}});
    }
    // Each call builds a new window and replaces the member, so top() always refers to the screen
    // pushed last. The push is not animated, so no time has to be advanced for it.
    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        auto root = std::make_shared<ViewController>();
        window = show(root);
        root->navigationController()->pushViewController(screen, false);
        settle();
        return screen;
    }
    std::shared_ptr<JoinForm> openJoin(const Json& record) {
        auto form = Navigator::make<JoinForm>(JoinForm::kStoryboard, JoinForm::kIdentifier);
        // Set before the push, so the form has its club by the time its view loads and fills the
        // fields.
        form->setUnionModel(recordFromJson<ClubRecord>(record));
        return push(form);
    }
    std::shared_ptr<ViewController> top() {
        // Relies on the window's root being a navigation controller; with another root the cast
        // would give null and the next line would fail.
        auto nav = std::dynamic_pointer_cast<NavigationController>(window->rootViewController());
        return nav->topViewController();
    }
    std::shared_ptr<Window> window;
};

TEST_F(ClubScreensTest, TheAllianceShowsTheClubsAndOpensAClubAndTheAnnouncement) {
    // The second club has no logo; it must still be listed and, further down, still open.
    answer(kClubsPath, Json{{"unionInfoList", {club(1), club(2, {{"logoUrl", nullptr}})}}});
    // The half-second delay makes the announcement arrive after the club list, so the two answers
    // do not come together.
    server().answer("POST", "/vlhb/" + kAnnouncementPath, 200,
                    Json{{"announcement", {{"htmlDocId", 16697836}, {"htmlTitle", "社團聯盟章程"}}}}, Seconds(0.5));
    auto alliance = push(Navigator::make<Alliance>(Alliance::kStoryboard, Alliance::kIdentifier));
    EXPECT_EQ(alliance->title(), "社團聯盟");
    EXPECT_EQ(alliance->clubs().size(), 2u);
    EXPECT_EQ(*sent(kAnnouncementPath)[0].json(), (Json{{"id", 16697836}}));
    // The two queries differ on purpose here: the announcement goes out without the session token,
    // the club list with it.
    EXPECT_FALSE(sent(kAnnouncementPath)[0].header("token"));
    EXPECT_EQ(sent(kClubsPath)[0].header("token"), "test-token");
    EXPECT_EQ(Alliance::logoAddress("union/logo/photo.png"),
              AppConfig::shared().clubLogoHost + "/vlhb/resources/download/union/logo/photo.png");
    // The height is the width plus 45. Both have endless decimals, so they are compared within
    // 0.01.
    auto size = alliance->sizeForItemAtIndexPath(*alliance->grid(), IndexPath{0, 0});
    EXPECT_NEAR(size->width, 96.33, 0.01);
    EXPECT_NEAR(size->height, 141.33, 0.01);

    answer(kDetailPath, Json{{"unionInfo", club(2)}});
    ASSERT_TRUE(driver().tap("攝影社2").ok) << driver().screen();
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<Detail>(top()));
    // The record holds the id as a number, but the detail query sends it as text.
    EXPECT_EQ(*sent(kDetailPath)[0].json(), (Json{{"unionInfoId", "2"}}));

    // Back: both lists asked again.
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    EXPECT_EQ(sent(kClubsPath).size(), 2u);
    EXPECT_EQ(sent(kAnnouncementPath).size(), 2u);
    ASSERT_TRUE(driver().tap("社團聯盟公告").ok);
    settle();
    EXPECT_NE(top(), alliance);
}

TEST_F(ClubScreensTest, TheAnnouncementEntryWaitsForTheAnnouncement) {
    answer(kClubsPath, Json{{"unionInfoList", Json::array()}});
    // A failed answer leaves no announcement to open, so the tap must be refused and the alliance
    // stay in front.
    answer(kAnnouncementPath, Json{{"errormessage", "公告不存在！"}}, 551);
    auto alliance = push(Navigator::make<Alliance>(Alliance::kStoryboard, Alliance::kIdentifier));
    EXPECT_FALSE(driver().tap("社團聯盟公告").ok);
    EXPECT_EQ(top(), alliance);
}

TEST_F(ClubScreensTest, TheJoinButtonWaitsForTheClubAndThenOpensTheFormOnIt) {
    answer(kDetailPath, Json{{"errormessage", "社團不存在！"}}, 551);
    auto detail = Navigator::make<Detail>(Detail::kStoryboard, Detail::kIdentifier);
    // The id has to be there before the push, because the club is queried as the screen opens.
    detail->setUnionInfoId(5);
    push(detail);
    EXPECT_FALSE(driver().tap("加入社團").ok);
    EXPECT_EQ(top(), detail);

    answer(kDetailPath, Json{{"unionInfo", club(5, {{"unionDesc", ""}, {"status", "S"}, {"isUnionMember", "N"}})}});
    // The screen stays open after the failure, so the query is repeated by hand once the answer is
    // a good one.
    detail->queryUnionInfoById();
    settle();
    EXPECT_EQ(detail->detailLabel()->text(), "暫無相關介紹");
    EXPECT_EQ(detail->joinButton()->currentTitle(), "審核中");
    // An application under review can still be tapped: the button then leads to the form that
    // shows its state.
    ASSERT_TRUE(driver().tap("審核中").ok);
    settle();
    auto form = std::dynamic_pointer_cast<JoinForm>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->unionModel().unionInfoId, 5);

    // The panel slides down and back to where it was.
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // The frame is taken before two toggles, which must cancel out exactly; any drift in the
    // offsets would show as a different frame.
    const auto start = detail->infoView()->frame();
    detail->showUnionInfoOrNot();
    detail->showUnionInfoOrNot();
    EXPECT_EQ(detail->infoView()->frame(), start);
    EXPECT_TRUE(detail->isShow());
}

TEST_F(ClubScreensTest, ANewApplicationGoesToSignOffWithTheChiefOnceAndARepeatRenewsIt) {
    // This club has neither status nor form number, so the form starts as a new application:
    // placeholder number, opening state and no progress button.
    auto form = openJoin(club(1));
    EXPECT_EQ(form->formNoLabel()->text(), "此項由系統自動生成");
    EXPECT_EQ(form->statusField()->text(), "開立");
    EXPECT_EQ(form->departmentField()->text(), "製造一處");
    EXPECT_TRUE(form->checkButton()->isHidden());
    ASSERT_TRUE(driver().type(form->experienceField()->view()->textView(), "外拍三年").ok);

    // The delay keeps the first submit on its way while the second tap is tried; an immediate
    // answer could let that tap through.
    server().answer("POST", "/vlhb/" + kSubmitPath, 200,
                    Json{{"unionApply", club(1, {{"formNo", "UA00008801"}, {"unionEnterId", 8801}, {"status", "0"}})}},
                    Seconds(0.5));
    ASSERT_TRUE(driver().tap("提交").ok);
    EXPECT_FALSE(driver().tap("提交").ok);  // off while on its way
    settle();
    auto asked = sent(kSubmitPath);
    ASSERT_EQ(asked.size(), 1u);
    // The whole body is compared, so it also shows what a first submit leaves out: no formNo and
    // no unionEnterId. The untouched honor field goes as "" rather than being dropped.
    EXPECT_EQ(*asked[0].json(), (Json{{"unionApply",
                                       {{"experience", "外拍三年"}, {"honor", ""}, {"empNo", "A0001"}, {"telephone", "6601"},
                                        {"mobilePhone", "13800000001"}, {"unionInfoId", 1}}}}));
    auto signOff = std::dynamic_pointer_cast<WorkflowTableViewController>(top());
    ASSERT_TRUE(signOff);
    EXPECT_EQ(signOff->signState(), WorkflowTableViewController::kStartMode);
    EXPECT_EQ(signOff->signNo(), "UNION-VLHB");
    EXPECT_EQ(signOff->whichPage(), "UA");
    // Number and id come from the submit's answer, since the club the form was opened on had
    // neither.
    EXPECT_EQ(signOff->formNo(), "UA00008801");
    EXPECT_EQ(signOff->applyHId(), 8801);
    EXPECT_EQ(signOff->formState(), "開立");

    // Left unconfirmed: submitting again renews the saved application.
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    ASSERT_EQ(top(), form);
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    // The form kept what the first answer gave it, so the repeat names the same application. The
    // id came as the number 8801 and goes back as text.
    Json again = sent(kSubmitPath).back().json()->at("unionApply");
    EXPECT_EQ(again["formNo"], "UA00008801");
    EXPECT_EQ(again["unionEnterId"], "8801");

    // The sign-off started: the form closes with its message.
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // Called directly in place of a real sign-off, which this test never confirms.
    form->updateApplyStatus("1");
    settle();
    EXPECT_NE(top(), form);
    // Comparing the whole list rules out further messages, for instance from the two submits.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"發起電子簽核成功"});
}

TEST_F(ClubScreensTest, ARejectedApplicationIsRenewedAndOneUnderReviewOnlyShowsItsProgress) {
    auto rejected = openJoin(club(1, {{"status", "X"}, {"formNo", "UA7"}, {"unionEnterId", "8704"}, {"experience", "合唱"}}));
    EXPECT_EQ(rejected->statusField()->text(), "駁回");
    EXPECT_FALSE(rejected->checkButton()->isHidden());
    EXPECT_FALSE(rejected->submitButton()->isHidden());
    EXPECT_EQ(rejected->experienceField()->text(), "合唱");
    // Read straight from the form, so the renewal's body is checked without sending it.
    Json body = rejected->formData();
    EXPECT_EQ(body["formNo"], "UA7");
    EXPECT_EQ(body["unionEnterId"], "8704");
    answer("workflow/workFlow_queryOrderInfoByUserOrderId.action", Json::object());
    ASSERT_TRUE(driver().tap("查看簽核歷程").ok);
    settle();
    auto progress = std::dynamic_pointer_cast<WorkflowTableViewController>(top());
    ASSERT_TRUE(progress);
    // An existing application opens the same controller in view mode, not in the start mode used
    // after a submit. Its id, the text "8704", is passed on as the number 8704.
    EXPECT_EQ(progress->signState(), WorkflowTableViewController::kViewMode);
    EXPECT_EQ(progress->formState(), "駁回");
    EXPECT_EQ(progress->applyHId(), 8704);

    // Opens in a window of its own, so the rejected form and its progress screen play no further
    // part.
    auto review = openJoin(club(1, {{"status", "S"}, {"formNo", "UA8"}, {"unionEnterId", "8705"}, {"experience", "合唱"}}));
    EXPECT_EQ(review->statusField()->text(), "審核中");
    EXPECT_TRUE(review->submitButton()->isHidden());
    EXPECT_FALSE(review->checkButton()->isHidden());
    // Under review the text view takes no input, in line with the hidden submit button.
    EXPECT_FALSE(driver().type(review->experienceField()->view()->textView(), "改").ok);
}

TEST_F(ClubScreensTest, TheJoinFormsKeyboardObserversGoWithIt) {
    auto& center = NotificationCenter::defaultCenter();
    // Other observers may already be registered, so only the change from this count matters.
    const std::size_t before = center.observerCount(Keyboard::WillShowNotification);
    std::weak_ptr<JoinForm> gone;
    {
        // The local pointer has to end with this block, or it would keep the form alive itself;
        // outside, only a weak pointer remains.
        auto form = openJoin(club(1));
        gone = form;
        EXPECT_EQ(center.observerCount(Keyboard::WillShowNotification), before + 1);
        ASSERT_TRUE(driver().goBack().ok);
        // Lets the pop's animation finish, as the form may be held until then.
        driver().advance(1);
    }
    // Checked before the observer count, so a form kept alive is reported as such, with its number
    // of owners.
    ASSERT_TRUE(gone.expired()) << gone.use_count();
    EXPECT_EQ(center.observerCount(Keyboard::WillShowNotification), before);
}

}  // namespace
}  // namespace hv::test
