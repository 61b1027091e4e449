/*
 * Exercises the card that shows a member together with the buttons for the relation to them. One
 * test feeds request records through derivedState, another sets each state number and reads back
 * the buttons, and the rest tap a button and compare the body sent and the state left after the
 * answer. The card sits on a shown screen over a fake server, so the login and the answer for a
 * path are set before the tap.
 */
#include "matchmaking/encounter/EncounterPerInfoView.h"

#include "core/records/User.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

// Stands in for the card's owner: it notes the number the card asks to open and offers no
// controller of its own.
class CardHost : public EncounterPerInfoViewDelegate {
public:
    void pushToDetail(const std::string& empNo, const std::shared_ptr<DatingMember>&) override { opened = empNo; }
    ViewController* cardHost() override { return nullptr; }
    std::string opened;
};

class MemberCardTest : public MeetingFixture {
protected:
    // Puts the card on a shown screen so that taps can reach it. The delegate and the member are
    // set before the card joins the view tree.
    std::shared_ptr<EncounterPerInfoView> card(const Json& member) {
        auto host = std::make_shared<ViewController>();
        window = show(host);
        auto c = std::make_shared<EncounterPerInfoView>(Rect(15, 0, 345, 511));
        c->setDelegate(delegate);
        c->setTogether(true);
        c->setDatingMember(std::make_shared<DatingMember>(recordFromJson<DatingMember>(member)));
        host->view()->addSubview(c);
        return c;
    }
    // Held by the fixture, so the delegate lives through the whole test whatever hold the card has
    // on it.
    std::shared_ptr<CardHost> delegate = std::make_shared<CardHost>();
};

// One record shape serves both directions. The key it is stored under tells whose request it is:
// datMyFollower for the member's, datFollower for the viewer's.
Json follower(const char* status) { return Json{{"status", status}, {"datingFollowerId", 5}, {"applyEmpNo", "B1001"}}; }

TEST_F(MemberCardTest, TheRelationStateFollowsTheRequests) {
    User man;
    man.userNo = "A0001";
    man.empSex = "1";
    // The field before is the state handed in as the current one. It matters for status X on their
    // request, which keeps it (2 stays 2), while X on the viewer's own request leads from 5 to 1.
    struct Case { const char* name; Json changes; int before, state; };
    const Case cases[] = {
        {"same sex", {{"sex", "1"}}, 0, 4},
        {"no requests", Json::object(), 0, 1},
        {"theirs waits", {{"datMyFollower", follower("W")}}, 0, 3},
        {"theirs accepted", {{"datMyFollower", follower("Y")}}, 0, 5},
        {"theirs refused", {{"datMyFollower", follower("N")}}, 0, 6},
        {"theirs broken up keeps the state", {{"datMyFollower", follower("X")}}, 2, 2},
        {"mine waits", {{"datFollower", follower("W")}}, 0, 2},
        {"mine accepted", {{"datFollower", follower("Y")}}, 0, 5},
        {"mine refused", {{"datFollower", follower("N")}}, 0, 7},
        {"mine broken up", {{"datFollower", follower("X")}}, 5, 1},
    };
    for (const Case& c : cases) {
        Json member = datingMember("B1001", "0");
        // Replaces only the top-level keys that the case names; the rest stays as in the sample
        // member.
        member.update(c.changes);
        EXPECT_EQ(EncounterPerInfoView::derivedState(recordFromJson<DatingMember>(member), man, c.before), c.state)
            << c.name;
    }
}

TEST_F(MemberCardTest, EachStateOffersItsButtons) {
    // The tag repeats the state's digit three times, so state 2 has 222. State 4 shows neither
    // button, and its title and tag are fillers that the loop skips. Only state 3 shows the refuse
    // button beside the other one.
    struct Case { int state; bool together; const char* title; bool refuse; int tag; };
    for (const Case& c : {Case{1, true, "", false, 111}, Case{2, true, "等待中", false, 222},
                          Case{3, true, "", true, 333}, Case{4, false, "", false, 0}, Case{5, true, "分手", false, 555},
                          Case{6, true, "已拒絕", false, 666}, Case{7, true, "被拒絕", false, 777},
                          Case{8, true, "已分手", false, 888}}) {
        // A new card for each state, so nothing set for one state can pass for the result of the
        // next.
        auto view = card(datingMember("B1001", "0"));
        view->setBtnStateType(c.state);
        EXPECT_EQ(!view->togetherBtn->isHidden(), c.together) << c.state;
        EXPECT_EQ(!view->refuseBtn->isHidden(), c.refuse) << c.state;
        if (c.together) {
            EXPECT_EQ(view->togetherBtn->currentTitle(), c.title) << c.state;
            EXPECT_EQ(view->togetherBtn->tag(), c.tag) << c.state;
        }
    }
}

// A break-up names the member the card shows, whoever of the two asked first.
TEST_F(MemberCardTest, ABreakUpNamesTheMemberShownAsPartner) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kPartCompanyPath, Json{{"success", true}});
    Json member = datingMember("B1001", "0");
    // The applicant here is the viewer himself, yet the body must name B1001; taking the partner
    // from applyEmpNo would send his own number.
    member["datFollower"] = {{"status", "Y"}, {"applyEmpNo", "A0001"}, {"empNo", "B1001"}};
    auto view = card(member);
    view->setBtnStateType(5);
    ASSERT_TRUE(driver().tap(view->togetherBtn).ok);
    settle();
    ASSERT_EQ(sent(MeetingBoard::kPartCompanyPath).size(), 1u);
    EXPECT_EQ(sent(MeetingBoard::kPartCompanyPath)[0].json().value_or(Json()),
              (Json{{"deptNo", "D100"}, {"empNo", "B1001"}}));
    // After a successful break-up the card is back in state 1, from which a new request can be
    // made.
    EXPECT_EQ(view->btnStateType(), 1);
}

// A member without a department still gets the whole request.
TEST_F(MemberCardTest, AskingForHandHoldingSendsEveryValueItHas) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kMatchRecPath, Json{{"success", true}});
    Json member = datingMember("B1001", "0");
    member.erase("ownerDept");
    auto view = card(member);
    view->setBtnStateType(1);
    ASSERT_TRUE(driver().tap(view->togetherBtn).ok);
    settle();
    // The login has the department D100, but the body carries no deptNo: the missing member's
    // department is not replaced by the viewer's. The name is the viewer's and the number the
    // member's.
    EXPECT_EQ(sent(MeetingBoard::kMatchRecPath)[0].json().value_or(Json()),
              (Json{{"datingMemberId", 7}, {"empName", "王小明"}, {"empNo", "B1001"}}));
    // This is the title of state 2, the viewer's own request waiting for an answer.
    EXPECT_EQ(view->togetherBtn->currentTitle(), "等待中");
}

TEST_F(MemberCardTest, AFailedAnswerLeavesTheRequestOpen) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kAnswerMatchPath, Json{{"message", "no"}}, 500);
    Json member = datingMember("B1001", "0");
    member["datMyFollower"] = follower("W");
    auto view = card(member);
    view->setBtnStateType(3);
    driver().tap(view->refuseBtn);
    settle();
    // The applyId is the datingFollowerId of the member's request, and state N is the refusal.
    EXPECT_EQ(sent(MeetingBoard::kAnswerMatchPath)[0].json().value_or(Json()),
              (Json{{"applyId", 5}, {"deptNo", "D100"}, {"state", "N"}, {"empNo", "B1001"}, {"empName", "王小明"}}));
    // Still state 3 with both buttons enabled, so the viewer can answer again after the failure.
    EXPECT_EQ(view->btnStateType(), 3);
    EXPECT_TRUE(view->togetherBtn->isEnabled());
    EXPECT_TRUE(view->refuseBtn->isEnabled());
}

}  // namespace
}  // namespace hv::test
