/*
 * Exercises the list of personal information applications, the menu that starts a new one and the
 * forms both lead to. apply() makes the server's rows, and open() serves them and shows the list.
 * The tests then swipe, pull or tap through the driver and check the cells, the list's own
 * records, the overlays and the recorded requests. Status codes matter throughout, since they
 * decide the wording, whether a row may be deleted and whether a mobile change is blocked.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/Navigator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "profile/forms/PersonalEditViewController.h"
#include "profile/forms/PersonalIsMarryViewController.h"
#include "profile/lists/PersonalEditApplyTableViewController.h"
#include "profile/lists/PersonalEditCell.h"
#include "profile/lists/PersonalEditTypeTableViewController.h"
#include "profile/mobile/PersonalMobileViewController.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

const char* kList = "hr/personalApply_queryPersonalApplys.action";
const char* kDelete = "hr/personalApply_deletePersonalApply.action";

// Makes one row as the server sends it. The ids are kept apart so that a mix-up shows: apply(2,
// "D", "X") has B id 2, H id 102 and form number PI2. The reject reason is filled in whatever the
// status.
Json apply(long long id, const std::string& kind, const std::string& status) {
    return Json{{"personalInfoApplyBId", id},      {"personalInfoApplyHId", id + 100},
                {"personalInfoFormNo", "PI" + std::to_string(id)}, {"creater", "A0001"},
                {"createrName", "王小明"},          {"applyDate", "2016-11-03T09:30:00"},
                {"personalInfoApplStatus", status}, {"applyType", kind},
                {"rejectReason", "照片不清晰"},      {"changeFields", Json::array()}};
}

class PersonalEditListTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001", "test-token", Json{{"userName", "王小明"}}); }
    // Sets the answer before the list is shown, so the first load finds it. It may be called again
    // within a test; list and window are then replaced. Wrap calls in ASSERT_NO_FATAL_FAILURE, as
    // an ASSERT here ends this helper alone.
    void open(std::vector<Json> rows) {
        answer(kList, Json{{"personApplyBs", rows}});
        list = Navigator::make<PersonalEditApplyTableViewController>("Service", "personalEdit");
        ASSERT_TRUE(list);
        window = show(list);
        settle();
    }
    // Asks the data source directly, so a row need not be scrolled into view. The result is null
    // if the cell is of another class, so check it before use.
    std::shared_ptr<PersonalEditCell> row(std::size_t index) {
        auto table = list->tableView();
        return std::dynamic_pointer_cast<PersonalEditCell>(table->dataSource()->cellForRowAtIndexPath(*table, {0, index}));
    }
    // A plain pointer that owns nothing; use it for comparing or casting while the window still
    // holds the screen.
    ViewController* top() const { return window->topViewController(); }
    // Returns the newest overlay text, or an empty string when none has been shown.
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    std::shared_ptr<PersonalEditApplyTableViewController> list;
    std::shared_ptr<Window> window;
};

TEST_F(PersonalEditListTest, RowsReadTheirCodesAndOnlyOpenOnesMayBeSwipedAway) {
    ASSERT_NO_FATAL_FAILURE(open({apply(1, "A", "0"), apply(2, "D", "X"), apply(3, "B", "V"), apply(4, "Z", "9"), apply(5, "E", "4")}));
    EXPECT_EQ(list->title(), "個人信息修改申請");
    // The list is asked for without conditions. A body that is missing or is not JSON counts as an
    // empty object here.
    EXPECT_EQ(sent(kList).at(0).json().value_or(Json::object()), Json::object());
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 5u);
    struct Expected {
        const char *type, *state;
        bool deletable;
    };
    // In the order of the rows above: A/0, D/X, B/V, Z/9 and E/4. Unknown codes give empty labels,
    // and the row itself stays in the list.
    const Expected expected[] = {{"個人身份信息", "開立", true},
                                 {"個人學歷信息", "駁回", true},
                                 {"個人聯繫方式", "待驗證", false},
                                 {"", "", false},  // a code the app does not know
                                 {"手機號碼變更", "結案", false}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto cell = row(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->type()->text(), expected[i].type);
        EXPECT_EQ(cell->formState()->text(), expected[i].state);
        // Ids start at 1 and rows at 0, so row 0 shows PI1.
        EXPECT_EQ(cell->formNo()->text(), "PI" + std::to_string(i + 1));
        // The time is dropped: 2016-11-03T09:30:00 shows as its date.
        EXPECT_EQ(cell->applyDate()->text(), "2016-11-03");
        EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, i}).height(), PersonalEditCell::kHeight);
    }
    EXPECT_EQ(row(1)->formState()->textColor(), Color::red());
    // These are the rows awaiting verification, of unknown status and closed. The swipe has to be
    // refused before any request goes out.
    for (std::size_t i : {2, 3, 4}) EXPECT_FALSE(driver().swipeDelete(list->tableView(), 0, i).ok);
    EXPECT_TRUE(sent(kDelete).empty());

    answer(kDelete, Json{{"success", true}});
    ASSERT_TRUE(driver().swipeDelete(list->tableView(), 0, 1).ok) << driver().screen();
    settle();
    // The request names the B id, not the H id, which would be 102 for this row.
    EXPECT_EQ(sent(kDelete).at(0).json(), (Json{{"personalInfoApplyBId", 2}}));
    ASSERT_EQ(list->allPersonalEditInfo().size(), 4u);
    // With id 2 gone the ids are 1, 3, 4 and 5, so index 1 now holds 3. This shows that the swiped
    // row was removed and not a neighbour.
    EXPECT_EQ(list->allPersonalEditInfo()[1].personalInfoApplyBId, 3);
}

TEST_F(PersonalEditListTest, DeletingTheLastRowLeavesTheEmptyRow) {
    ASSERT_NO_FATAL_FAILURE(open({apply(1, "A", "0")}));
    answer(kDelete, Json{{"success", true}});
    ASSERT_TRUE(driver().swipeDelete(list->tableView(), 0, 0).ok);
    settle();
    EXPECT_NE(driver().screen().find("暫無申請記錄"), std::string::npos);
    // With no applications the table still has one row, the placeholder, with a height of its own.
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), 50);
    // The placeholder stands for no record, so it must not offer deletion.
    EXPECT_FALSE(driver().swipeDelete(list->tableView(), 0, 0).ok);
}

TEST_F(PersonalEditListTest, OfflineTheListSaysSoAndSendsNothing) {
    // Has to come before open(), as the list loads when it is shown. The row served below must
    // therefore never appear.
    setNetwork(0);
    ASSERT_NO_FATAL_FAILURE(open({apply(1, "A", "0")}));
    EXPECT_TRUE(sent(kList).empty());
    EXPECT_NE(overlayTexts().end(), std::find(overlayTexts().begin(), overlayTexts().end(), "網絡不給力"));
    EXPECT_NE(driver().screen().find("暫無申請記錄"), std::string::npos);
}

TEST_F(PersonalEditListTest, OfflineASwipeDeletesNothing) {
    ASSERT_NO_FATAL_FAILURE(open({apply(1, "A", "0")}));
    // The network goes only after the list has loaded, so there is a row to swipe. The swipe is
    // accepted, but the deletion stops at the network check and the record stays.
    setNetwork(0);
    ASSERT_TRUE(driver().swipeDelete(list->tableView(), 0, 0).ok);
    settle();
    EXPECT_EQ(lastOverlay(), "網絡不給力");
    EXPECT_TRUE(sent(kDelete).empty());
    EXPECT_EQ(list->allPersonalEditInfo().size(), 1u);
}

TEST_F(PersonalEditListTest, APullAsksAgainAndAFailedAnswerKeepsTheRows) {
    ASSERT_NO_FATAL_FAILURE(open({apply(1, "A", "0"), apply(2, "E", "1")}));
    // Takes effect at the next request; the rows already loaded came from the earlier answer.
    answer(kList, Json{{"personApplyBs", Json::array({apply(3, "B", "0")})}});
    ASSERT_TRUE(driver().pull(list->tableView()).ok) << driver().screen();
    settle();
    ASSERT_EQ(sent(kList).size(), 2u);
    ASSERT_EQ(list->allPersonalEditInfo().size(), 1u);
    // The first load held a pending mobile application, E/1. The new answer has none, so the
    // mobile records must be replaced along with the rows, not added to.
    EXPECT_TRUE(list->allMobileInfo().empty());
    EXPECT_FALSE(RefreshHeader::of(*list->tableView())->isRefreshing());

    answer(kList, Json{{"errormessage", "系統繁忙"}}, 551);
    ASSERT_TRUE(driver().pull(list->tableView()).ok);
    settle();
    EXPECT_EQ(lastOverlay(), "系統繁忙");
    EXPECT_EQ(list->allPersonalEditInfo().size(), 1u);
    // The header must stop on failure as well, or it would go on spinning above the old rows.
    EXPECT_FALSE(RefreshHeader::of(*list->tableView())->isRefreshing());
}

// A pending mobile-number application (any state but open or rejected) blocks the
// menu's mobile row; the menu lists the five kinds in its order.
TEST_F(PersonalEditListTest, TheTypeMenuRefusesASecondMobileChangeWhileOneIsPending) {
    struct Case {
        const char* status;
        bool blocks;
    };
    // 0 and X let a new mobile change through; 1, V and 3 stand for the states that block it.
    for (const auto& c : {Case{"0", false}, Case{"X", false}, Case{"1", true}, Case{"V", true}, Case{"3", true}}) {
        SCOPED_TRACE(c.status);
        ASSERT_NO_FATAL_FAILURE(open({apply(1, "E", c.status)}));
        ASSERT_TRUE(driver().tap("新增").ok);
        settle();
        auto menu = dynamic_cast<PersonalEditTypeTableViewController*>(top());
        ASSERT_TRUE(menu);
        // The menu is told on opening whether a mobile application is pending; the list's rows are
        // its source.
        EXPECT_EQ(menu->isMobileApply(), c.blocks);
        ASSERT_EQ(menu->tableView()->numberOfRowsInSection(0), 5u);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < 5; ++i)
            names.push_back(menu->tableView()->cellForRowAtIndexPath({0, i})->textLabel()->text());
        EXPECT_EQ(names, (std::vector<std::string>{"個人身份信息", "手機號碼", "婚否信息", "聯繫方式", "學歷信息"}));
        // Row 1 is the mobile number, as the names checked above show.
        ASSERT_TRUE(driver().tapRow(menu->tableView(), 0, 1).ok);
        settle();
        if (c.blocks) {
            EXPECT_EQ(lastOverlay(), "已有手機號在申請中");
            EXPECT_EQ(top(), menu);
        } else {
            auto entry = dynamic_cast<PersonalMobileViewController*>(top());
            ASSERT_TRUE(entry);
            // Opened from the menu, the screen starts a new application, so it is given no
            // existing one.
            EXPECT_FALSE(entry->onePersonalInfo);
            // Returns to the menu, which the next tap needs on top. In the blocked case the menu
            // was never left.
            ASSERT_TRUE(driver().goBack().ok);
            settle();
        }
        // A pending mobile change blocks its own row alone; the identity form opens in every case.
        ASSERT_TRUE(driver().tapRow(menu->tableView(), 0, 0).ok);
        settle();
        auto form = dynamic_cast<PersonalEditViewController*>(top());
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->onePersonalInfoA());
    }
}

TEST_F(PersonalEditListTest, ARowOpensTheFormOfItsKindWithItsApplication) {
    ASSERT_NO_FATAL_FAILURE(open({apply(7, "A", "V"), apply(8, "C", "0")}));
    // Set before the tap, so that the form finds its answer when it asks for the employee's
    // details.
    answer("hr/personalApply_queryPersonalInfo.action", Json{{"emp", {{"empName", "王小明"}}}});
    ASSERT_TRUE(driver().tapRow(list->tableView(), 0, 0).ok);
    driver().advance(1);
    settle();
    auto form = dynamic_cast<PersonalEditViewController*>(top());
    ASSERT_TRUE(form);
    // Unlike a form opened from the menu, this one holds the application of the tapped row.
    ASSERT_TRUE(form->onePersonalInfoA());
    EXPECT_EQ(form->onePersonalInfoA()->personalInfoFormNo, "PI7");
    EXPECT_EQ(form->formState()->text(), "待驗證");
    ASSERT_TRUE(driver().tap("返回").ok) << driver().screen();
    driver().advance(1);
    settle();
    ASSERT_EQ(top(), list.get());
    EXPECT_EQ(sent(kList).size(), 2u);  // read again on coming back
    // The marriage row opens the marriage form with its application.
    ASSERT_TRUE(driver().tapRow(list->tableView(), 0, 1).ok);
    driver().advance(1);
    settle();
    auto marriage = dynamic_cast<PersonalIsMarryViewController*>(top());
    ASSERT_TRUE(marriage);
    ASSERT_TRUE(marriage->onePersonalInfoA());
    EXPECT_EQ(marriage->onePersonalInfoA()->personalInfoFormNo, "PI8");
}

// The service page's tile and the message centre open the screens by their names.
TEST_F(PersonalEditListTest, TheServicePageAndTheMessageCentreReachTheScreens) {
    EXPECT_TRUE(Navigator::make<PersonalEditApplyTableViewController>("Service", "personalEdit"));
    Json notice = apply(9, "A", "X");
    // The application is handed over as plain JSON under a property name, and the form has to turn
    // it into a record.
    auto form = Navigator::make<PersonalEditViewController>("Service", "personalEditVC", Json{{"onePersonalInfoA", notice}});
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->onePersonalInfoA());
    EXPECT_EQ(form->onePersonalInfoA()->personalInfoApplyBId, 9);
    // Each kind's form takes its application under the name its messages use.
    const std::tuple<const char*, const char*, const char*> kinds[] = {
        {"B", "personalContactVC", "onePersonalInfo"},
        {"C", "personalIsMarryVC", "onePersonalInfoA"},
        {"D", "personalEducationVC", "onePersonalInfoA"}};
    for (const auto& [kind, identifier, property] : kinds) {
        SCOPED_TRACE(identifier);
        // All three are made as their common base, so one accessor serves them. The contact form
        // takes its application as onePersonalInfo, yet it is read back through onePersonalInfoA()
        // like the others.
        auto other = Navigator::make<PersonalChangeFormFrame>("Service", identifier, Json{{property, apply(10, kind, "0")}});
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->onePersonalInfoA());
        EXPECT_EQ(other->onePersonalInfoA()->applyType, kind);
    }
}

}  // namespace
}  // namespace hv::test
