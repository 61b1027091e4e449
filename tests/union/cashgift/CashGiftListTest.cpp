/*
 * Runs the cash gift list screen against canned server answers and checks its rows, section
 * headers, overlay messages and outgoing requests. A test hands its marriage and birth gifts to
 * open(), which registers the list answer before the screen is pushed, so the first query already
 * finds it. SetUp signs the applicant in and answers the side queries beforehand; a test can
 * replace an answer later, and the requests after that get the new one. Gestures go through
 * driver(), and settle() runs before their outcome on the table, the window or the request log is
 * read.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "union/cashgift/CashGiftCell.h"
#include "union/cashgift/CashGiftFormViewController.h"
#include "union/cashgift/CashGiftListViewController.h"

namespace hv::test {
namespace {

const char* kGiftList = "hr/cashgiftApply_queryCashgiftApply.action";
const char* kGiftDelete = "hr/cashgiftApply_deleteCashgiftApplyByBId.action";
const char* kGiftCheck = "hr/cashgiftApply_queryPrePerformanceByEmpNo.action";

// The two ids differ by 1000 so that a request carrying the wrong one shows: gift 1 has
// cashgiftApplyBId 1 but cashgiftApplyHId 1001. The type must match the list the gift is passed
// in, "1" for marriage and "2" for birth.
Json gift(long long id, const std::string& type, const std::string& status, Json extra = Json::object()) {
    Json g{{"cashgiftApplyBId", id},  {"cashgiftApplyHId", id + 1000}, {"formNo", "GA" + std::to_string(id)},
           {"applyEmpNo", "A0001"},   {"applyEmpName", "王小明"},      {"cashType", type},
           {"status", status},        {"applyDate", "2016-03-01T00:00:00"}};
    // Merged after the defaults, so a key in extra replaces the default of the same name as well
    // as adding new ones.
    g.update(extra);
    return g;
}

class CashGiftListTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"empSex", "1"}});
        answer("hr/personalApply_queryPersonalInfo.action", Json{{"emp", {{"empNo", "A0001"}, {"idLongevity", "5"}}}});
        answer(kGiftCheck, Json{{"prePerformance", "是"}});
        answer("hr/queryAffix.action", Json{{"affixs", Json::array()}});
    }
    // Holds an ASSERT, which leaves only this helper on failure; callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that they stop too instead of using a null list.
    void open(const std::vector<Json>& marry, const std::vector<Json>& born) {
        answer(kGiftList, Json{{"marryCashBs", marry}, {"bornCashBs", born}});
        auto base = std::make_shared<ViewController>();
        window = show(base);
        list = Navigator::push<CashGiftListViewController>(*base, "Service", "GiftsApplyTV");
        ASSERT_TRUE(list);
        driver().advance(1);  // the push's animation
        settle();
    }
    // Asks the data source directly, so a row need not be scrolled into view. The result is null
    // if the row is another kind of cell.
    std::shared_ptr<CashGiftCell> row(std::size_t section, std::size_t index) {
        auto table = list->tableView();
        return std::dynamic_pointer_cast<CashGiftCell>(
            table->dataSource()->cellForRowAtIndexPath(*table, {section, index}));
    }
    std::string header(std::size_t section) {
        auto table = list->tableView();
        return table->dataSource()->titleForHeaderInSection(*table, section);
    }
    std::shared_ptr<CashGiftListViewController> list;
    std::shared_ptr<Window> window;
};

TEST_F(CashGiftListTest, MarriageAndBirthGiftsShowInASectionEachWithTheirStates) {
    ASSERT_NO_FATAL_FAILURE(open({gift(1, "1", "0"), gift(2, "1", "X", {{"rejectReason", "照片不清晰"}}), gift(3, "1", "S")},
         {gift(4, "2", "X"), gift(5, "2", "E")}));
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(header(0), "結婚禮金申請記錄");
    EXPECT_EQ(header(1), "生育禮金申請記錄");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 125);
    auto rejected = row(0, 1);
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->formState()->text(), "駁回");
    EXPECT_EQ(rejected->formState()->textColor(), Color::red());
    EXPECT_EQ(rejected->applyDate()->text(), "2016年03月01日");
    // The reason is joined to the record's description only; the cell's label above stays at the
    // bare state.
    EXPECT_EQ(list->records().at(1).statusDesc, "駁回(照片不清晰)");
    EXPECT_EQ(row(1, 0)->formState()->text(), "駁回");
    // records() runs through both sections in one sequence: the three marriage gifts take 0 to 2,
    // so 3 is the first birth gift. It has no rejectReason, hence no parentheses.
    EXPECT_EQ(list->records().at(3).statusDesc, "駁回");
    EXPECT_EQ(row(1, 1)->formState()->text(), "異常結案");
    EXPECT_EQ(row(0, 2)->formState()->text(), "簽核中");
}

TEST_F(CashGiftListTest, OnlyOpenOrRejectedGiftsGoAndTheirSectionWithTheLast) {
    ASSERT_NO_FATAL_FAILURE(open({gift(1, "1", "X")}, {gift(4, "2", "0"), gift(5, "2", "S")}));
    auto table = list->tableView();
    // Gift 5 has status "S", so its row refuses the swipe.
    EXPECT_FALSE(driver().swipeDelete(table, 1, 1).ok);
    answer(kGiftDelete, Json{{"success", true}});
    ASSERT_TRUE(driver().swipeDelete(table, 0, 0).ok) << driver().screen();
    settle();
    // Being the first delete request logged, this also shows that the refused swipe sent nothing.
    EXPECT_EQ(sent(kGiftDelete).at(0).json().value(), (Json{{"cashgiftApplyBId", 1}}));
    // With its only gift gone the marriage section disappears, and the birth section moves from
    // index 1 to 0. Row {0, 0} below is therefore gift 4.
    ASSERT_EQ(table->numberOfSections(), 1u);
    EXPECT_EQ(header(0), "生育禮金申請記錄");
    EXPECT_EQ(table->numberOfRowsInSection(0), 2u);

    // Offline nothing goes and the row stays.
    setNetwork(0);
    // Gift 4 has status "0", so the gesture itself is still accepted offline; the unchanged
    // request count shows that it went no further.
    EXPECT_TRUE(driver().swipeDelete(table, 0, 0).ok);
    settle();
    EXPECT_EQ(sent(kGiftDelete).size(), 1u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2u);
}

TEST_F(CashGiftListTest, WithoutGiftsOneRowSaysSoAndOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(open({}, {}));
    auto table = list->tableView();
    // One section with one row is also what a single gift would give, so the placeholder is
    // recognised by its text.
    ASSERT_EQ(table->numberOfSections(), 1u);
    EXPECT_NE(driver().screen().find("暫無禮金申請紀錄"), std::string::npos) << driver().screen();
    EXPECT_FALSE(driver().swipeDelete(table, 0, 0).ok);
    driver().tapRow(table, 0, 0);
    settle();
    EXPECT_EQ(window->topViewController(), list.get());
}

// A pull asks for the gifts again; a failed answer ends the refreshing and keeps the rows,
// so the next pull asks once more.
TEST_F(CashGiftListTest, APullReloadsTheGiftsAndAFailureKeepsThemForTheNextPull) {
    ASSERT_NO_FATAL_FAILURE(open({gift(1, "1", "0")}, {}));
    auto table = list->tableView();
    // Opening the screen has already queried the list, so later counts are measured from here
    // rather than from zero.
    const std::size_t asked = sent(kGiftList).size();
    answer(kGiftList, Json{{"marryCashBs", {gift(1, "1", "0")}}, {"bornCashBs", {gift(4, "2", "S")}}});
    ASSERT_TRUE(driver().pull(table).ok);
    settle();
    EXPECT_EQ(sent(kGiftList).size(), asked + 1);
    ASSERT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(header(1), "生育禮金申請記錄");

    // The failed answer has an empty body, which would clear the table if it were read as a list;
    // both sections must survive.
    answer(kGiftList, Json::object(), 500);
    ASSERT_TRUE(driver().pull(table).ok);
    settle();
    EXPECT_EQ(sent(kGiftList).size(), asked + 2);
    EXPECT_EQ(overlayTexts().back(), "未知異常！");
    EXPECT_EQ(table->numberOfSections(), 2u);

    driver().advance(5);
    answer(kGiftList, Json{{"marryCashBs", Json::array()}, {"bornCashBs", {gift(4, "2", "S")}}});
    ASSERT_TRUE(driver().pull(table).ok);
    settle();
    EXPECT_EQ(sent(kGiftList).size(), asked + 3);
    ASSERT_EQ(table->numberOfSections(), 1u);
    EXPECT_EQ(header(0), "生育禮金申請記錄");
}

// A new gift only after the performance check said "是"; a row opens its gift.
TEST_F(CashGiftListTest, ANewGiftNeedsThePerformanceCheckAndARowOpensItsGift) {
    answer(kGiftCheck, Json{{"prePerformance", "否"}});
    ASSERT_NO_FATAL_FAILURE(open({gift(1, "1", "0")}, {}));
    ASSERT_TRUE(driver().tap("新增").ok);
    settle();
    EXPECT_EQ(overlayTexts().back(), "您不符合申請資格");
    EXPECT_EQ(window->topViewController(), list.get());

    // The check still answers "否" here: it bars new gifts, not the opening of existing ones.
    ASSERT_TRUE(driver().tapRow(list->tableView(), 0, 0).ok);
    driver().advance(1);
    settle();
    auto form = dynamic_cast<CashGiftFormViewController*>(window->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->oneCashgiftApply());
    EXPECT_EQ(form->oneCashgiftApply()->formNo, "GA1");
    EXPECT_EQ(form->giftType->text(), "結婚");
    auto back = driver().tap("返回");
    ASSERT_TRUE(back.ok) << back.message << driver().screen();
    driver().advance(1);
    settle();

    answer(kGiftCheck, Json{{"prePerformance", "是"}});
    // The answer changed while the list was already showing, so its appearance is repeated by hand
    // to let it ask again before the tap.
    list->viewWillAppear(false);
    settle();
    ASSERT_TRUE(driver().tap("新增").ok) << driver().screen();
    settle();
    // Fetched anew, since the earlier raw pointer belonged to the form that was left. No gift on
    // this one marks it as a blank application.
    form = dynamic_cast<CashGiftFormViewController*>(window->topViewController());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->oneCashgiftApply());
}

}  // namespace
}  // namespace hv::test
