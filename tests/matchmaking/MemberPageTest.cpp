/*
 * Drives a member's page over the fake server and checks what it shows and what it sends: the
 * contact data, the request to see them, the like and the zan. A test logs in a viewer, has
 * openMember fetch and show the page, taps a button, calls settle and then reads labels, overlay
 * texts and sent bodies. The database is open during each test because zans are counted there too.
 * Where an opener's record is passed in, a like or zan taken on the page must also reach that
 * record.
 */
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"

#include "core/DBConnect.h"
#include "matchmaking/member/MeetingHeadImgCell.h"
#include "matchmaking/records/DatingMember.h"
#include "matchmaking/records/MeetingZanNumDao.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

using Page = MeetingVIPInfoTableViewController;

class MemberPageTest : public MeetingFixture {
protected:
    MemberPageTest() {
        DBConnect::sharedDBConnect().openDB();
        DBConnect::sharedDBConnect().createTables();
    }
    ~MemberPageTest() override { DBConnect::sharedDBConnect().closeDB(); }
    // The texts come in the order of the lists they are compared with, so a new label has to be
    // added in both places.
    static std::vector<std::string> contact(Page& page) {
        return {page.qqNoLabel->text(), page.weChatLabel->text(), page.telLabel->text(), page.incomeLabel->text()};
    }
    // Section 5 holds the row with the request button: one row while the contact data are hidden,
    // none once they are visible.
    std::size_t requestRows(Page& page) { return page.numberOfRowsInSection(*page.tableView(), 5); }
};

TEST_F(MemberPageTest, ContactDataShowOnlyWhenPublicGrantedOrOwn) {
    const std::vector<std::string> shown{"12345", "wx_lin", "13900000000", "5000-8000"};
    // Hidden data show a heart in each of the four labels, not an empty text, although the server
    // did send the values.
    const std::vector<std::string> hidden(4, "❤️");
    struct Case { const char* name; Json changes; const char* viewer; bool visible; };
    // Having a datAuthority record is not enough: status N hides the data just as no record does.
    // In the last case the viewer logs in under the member's own number, which opens the data
    // although they are private.
    const Case cases[] = {
        {"private, no request", Json::object(), "A0001", false},
        {"public", {{"isPersonalPublic", "Y"}}, "A0001", true},
        {"granted", {{"datAuthority", {{"status", "Y"}, {"datingAuthorityId", 3}}}}, "A0001", true},
        {"refused", {{"datAuthority", {{"status", "N"}}}}, "A0001", false},
        {"one's own, private", Json::object(), "B1001", true},
    };
    for (const Case& c : cases) {
        loginMember(c.viewer, "1", true);
        Json member = datingMember("B1001", "0");
        member.update(c.changes);
        auto page = openMember(member);
        EXPECT_EQ(contact(*page), c.visible ? shown : hidden) << c.name;
        EXPECT_EQ(requestRows(*page), c.visible ? 0u : 1u) << c.name;
    }
}

TEST_F(MemberPageTest, APrivateDataRequestGoesOnceAndWaits) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kSecretApplyPath, Json{{"success", true}});
    auto page = openMember(datingMember("B1001", "0"));
    ASSERT_TRUE(driver().tap(page->lookPersonalInfoBtn).ok);
    settle();
    ASSERT_EQ(sent(MeetingBoard::kSecretApplyPath).size(), 1u);
    // Name and number are the member's, but the department is the viewer's D100; the member's own
    // is D200.
    EXPECT_EQ(sent(MeetingBoard::kSecretApplyPath)[0].json().value_or(Json()),
              (Json{{"datingMemberId", 7}, {"deptNo", "D100"}, {"empName", "林雅婷"}, {"empNo", "B1001"}}));
    EXPECT_EQ(page->lookPersonalInfoBtn->currentTitle(), "已發起私密請求");
    // The page was not opened again, so it is the request just sent that closed the button, not a
    // new answer from the server.
    EXPECT_FALSE(driver().tap(page->lookPersonalInfoBtn).ok);

    // A waiting request seen on a fresh page: the button stays closed.
    Json waiting = datingMember("B1001", "0");
    waiting["datAuthority"] = {{"status", "W"}};
    auto again = openMember(waiting);
    EXPECT_EQ(again->lookPersonalInfoBtn->currentTitle(), "已發起私密請求");
    EXPECT_FALSE(again->lookPersonalInfoBtn->isEnabled());
}

TEST_F(MemberPageTest, WithoutAProfileTheRequestAsksForOneAndSendsNothing) {
    loginMember("A0001", "1", false);
    auto page = openMember(datingMember("B1001", "0"));
    driver().tap(page->lookPersonalInfoBtn);
    settle();
    // The missing profile is noticed on the tap, and an alert takes the place of the request. The
    // size is asserted first because the next line indexes the list.
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->message(), "請先到緣來GO -> 緣來GO主頁 -> 我的頁面維護個人信息。");
    EXPECT_TRUE(sent(MeetingBoard::kSecretApplyPath).empty());
}

// Checks in order: already liked, no profile, oneself, the same sex.
TEST_F(MemberPageTest, TheLikeRefusesInItsOrder) {
    // The cases overlap so that the order shows. The first viewer has no profile either, yet hears
    // that he already likes her. The second is of the member's sex as well, since she is the
    // member, yet hears the message about oneself.
    struct Case { const char* name; Json changes; const char* viewer; const char* viewerSex; bool profile;
                  const char* message; };
    const Case cases[] = {
        {"already liked, even without a profile", {{"isLike", "Y"}}, "A0001", "1", false, "已經喜歡對方了哟～"},
        {"oneself", Json::object(), "B1001", "0", true, "自己不能喜歡自己哟～"},
        {"the same sex", Json::object(), "A0002", "0", true, "只能喜歡異性哟～"},
    };
    for (const Case& c : cases) {
        loginMember(c.viewer, c.viewerSex, c.profile);
        Json member = datingMember("B1001", "0");
        member.update(c.changes);
        auto page = openMember(member);
        driver().tap(page->headCell->likeBtn);
        settle();
        EXPECT_EQ(errors(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(sent(MeetingBoard::kLikePath).empty()) << c.name;
        // Moves the clock on so that this round's message is gone before the next round, whose
        // comparison allows exactly one text.
        driver().advance(5);
    }
}

TEST_F(MemberPageTest, AMutualLikeIsAnnouncedAndReachesTheOpenersRecord) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kLikePath, Json{{"success", true}});
    Json member = datingMember("B1001", "0");
    // The member already likes the viewer, so a like that the server takes makes it mutual and
    // brings the special message.
    member["isLikeMe"] = "Y";
    // A separate record made from the same data, without isLike; only a write by the page can turn
    // it to Y.
    auto opener = std::make_shared<DatingMember>(recordFromJson<DatingMember>(member));
    auto page = openMember(member, opener);
    ASSERT_TRUE(driver().tap(page->headCell->likeBtn).ok);
    settle();
    EXPECT_EQ(sent(MeetingBoard::kLikePath)[0].json().value_or(Json()), (Json{{"datingMemberId", 7}, {"deptNo", "D100"}}));
    EXPECT_EQ(errors(), std::vector<std::string>{"恭喜！你喜歡的人也喜歡你哟～～"});
    EXPECT_EQ(page->headCell->likeBtn->currentImage()->name(), "heartRed");
    EXPECT_EQ(opener->isLike, "Y");
}

// A zan counts once the server took it; the new count is the record's plus one.
TEST_F(MemberPageTest, AZanCountsOnlyOnceTaken) {
    loginMember("A0001", "1", true);
    Json member = datingMember("B1001", "0");
    auto opener = std::make_shared<DatingMember>(recordFromJson<DatingMember>(member));
    auto page = openMember(member, opener);
    // Taken from dayOf, so the query uses the campus day, the one the zans are counted under.
    const std::string today = MeetingZanNumDao::dayOf(Date::now());

    // First attempt: the server fails, so no zan is counted and the button keeps 4, the likeNum of
    // the record.
    answer(MeetingBoard::kZanPath, Json{{"message", "busy"}}, 500);
    driver().tap(page->headCell->zanBtn);
    settle();
    EXPECT_EQ(MeetingZanNumDao().queryZanNumByEmpNo("B1001", today), 0);
    EXPECT_EQ(page->headCell->zanBtn->currentTitle(), "4");

    // Second attempt on the same page: the earlier failure must not have closed the button. The
    // count goes from 4 to 5 on the button and in the opener's record, and the database holds 1,
    // the zans given today.
    answer(MeetingBoard::kZanPath, Json{{"success", true}});
    ASSERT_TRUE(driver().tap(page->headCell->zanBtn).ok);
    settle();
    EXPECT_EQ(MeetingZanNumDao().queryZanNumByEmpNo("B1001", today), 1);
    EXPECT_EQ(page->headCell->zanBtn->currentTitle(), "5");
    EXPECT_EQ(page->headCell->zanBtn->currentImage()->name(), "zanBlue");
    EXPECT_EQ(opener->likeNum, 5);
    // The failed attempt was sent as well, so the last request is the one to look at.
    EXPECT_EQ(sent(MeetingBoard::kZanPath).back().json().value_or(Json()), (Json{{"datingMemberId", 7}}));
}

TEST_F(MemberPageTest, OnesOwnPageRefusesTheZanAndWritesNoRow) {
    loginMember("B1001", "0", true);
    auto page = openMember(datingMember("B1001", "0"));
    driver().tap(page->headCell->zanBtn);
    settle();
    EXPECT_EQ(errors(), std::vector<std::string>{"自己不能給自己點讚哟～"});
    // Asked without a day, so a row written under some other date would show up too.
    EXPECT_EQ(MeetingZanNumDao().queryZanNumByEmpNo("B1001"), 0);
    EXPECT_TRUE(sent(MeetingBoard::kZanPath).empty());
}

TEST_F(MemberPageTest, TheHeadShowsLevelNameAndEmptyFieldsSayNoData) {
    loginMember("A0001", "1", true);
    Json member = datingMember("B1001", "0");
    // A value that is present but empty must read as no data, not as a blank label.
    member["intresting"] = "";
    auto page = openMember(member);
    // One heart for each level; the sample's memberLvl is 3.
    EXPECT_EQ(page->headCell->loveLabel->text(), "💖💖💖");
    EXPECT_EQ(page->headCell->nameLabel->text(), "B1001-林雅婷");
    EXPECT_EQ(page->habitsLabel->text(), "暫無數據");
    EXPECT_EQ(page->birthdayLabel->text(), "1995年02月20日");
    EXPECT_EQ(page->numberOfRowsInSection(*page->tableView(), 1), 0u);  // no life photos, no strip
    EXPECT_EQ(page->datingMemberHeight.loveDecHeight, 36);  // one line of text
}

}  // namespace
}  // namespace hv::test
