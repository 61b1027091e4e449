/*
 * Runs the list of pregnancy and nursing filings against canned answers, with the clock fixed at 1
 * June 2016 and the phone in a distant time zone. The tests check which rows offer the lounge
 * link, which can be deleted and where a tap leads. open() feeds the two groups and shows the
 * list; row() and header() then read the table through its data source. A group without filings
 * gets no section, so section numbers depend on what open() was given.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "core/Navigator.h"
#include "union/lounge/LoungeFormViewController.h"
#include "union/womencare/FilingCell.h"
#include "union/womencare/FilingListViewController.h"
#include "union/womencare/WomenCareFormViewController.h"

namespace hv::test {
namespace {

const char* kFilings = "hr/specialWomanApply_querySpecialWomanApply.action";
const char* kFilingDelete = "hr/specialWomanApply_deleteWomanApplyByBId.action";

// The id also makes the form number, so filing 2 is "SA2". Dates and extra are merged last and
// replace defaults of the same key.
Json filing(long long id, const std::string& status, Json dates, Json extra = Json::object()) {
    Json f{{"specialWomanApplyBId", id}, {"specialWomanFormNo", "SA" + std::to_string(id)},
           {"applyEmpNo", "A0002"},      {"applyEmpName", "李美麗"},
           {"applyDate", "2016-05-01T00:00:00"}, {"specialWomanApplyStatus", status}};
    f.update(dates);
    f.update(extra);
    return f;
}
// Periods around 1 June 2016 (the fixture's today).
Json pregnantNow() { return {{"pregnancyDate", "2016-03-01T00:00:00"}, {"expectedDateOfChildbirth", "2016-12-01T00:00:00"}}; }
// A birthday after 1 June, such as 2016-07-01, gives a child not yet born, which matters for a
// closed filing.
Json nursingNow(const char* born = "2016-01-01T00:00:00") {
    return {{"childBirthday", born}, {"lastBreastfeedingDate", "2016-12-31T00:00:00"}};
}
// The last nursing day is the day before the fixed today, so the period has just ended.
Json nursingPast() { return {{"childBirthday", "2015-01-01T00:00:00"}, {"lastBreastfeedingDate", "2016-05-31T00:00:00"}}; }

class FilingListTest : public AppFixture {
protected:
    // Read when the fixture is constructed, before SetUp changes the zone. The device zone is
    // shared by the whole process, so TearDown must put it back for the tests that follow.
    std::string previousZone_ = TimeZone::device().name();
    void TearDown() override { TimeZone::setDevice(previousZone_); }
    void SetUp() override {
        // The phone far from the campus: the days read as written whatever its zone.
        TimeZone::setDevice("America/New_York");
        clock().setWallNow(WallTime(std::chrono::seconds(1464753600)));  // 1 June 2016, 04:00 GMT
        loginAs("A0002", "test-token", Json{{"userName", "李美麗"}, {"empSex", "0"}});
        answer("hr/personalApply_queryPersonalInfo.action", Json{{"emp", {{"empNo", "A0002"}}}});
        answer("hr/queryAffix.action", Json{{"affixs", Json::array()}});
    }
    // Call this inside ASSERT_NO_FATAL_FAILURE: a failed ASSERT in a helper ends only the helper,
    // and the test would go on with a null list.
    void open(const std::vector<Json>& born, const std::vector<Json>& feed) {
        answer(kFilings, Json{{"womanBornBs", born}, {"womanFeedBs", feed}});
        auto base = std::make_shared<ViewController>();
        // The base screen has to be in a window first, as the list is pushed on top of it.
        window = show(base);
        list = Navigator::push<FilingListViewController>(*base, "Service", "specialWomenTVC");
        ASSERT_TRUE(list);
        driver().advance(1);
        settle();
    }
    std::shared_ptr<FilingCell> row(std::size_t section, std::size_t index) {
        auto table = list->tableView();
        // Asks the data source directly, so a row scrolled out of view can be checked too. The
        // result is null if the row is no FilingCell, which is why callers assert it first.
        return std::dynamic_pointer_cast<FilingCell>(table->dataSource()->cellForRowAtIndexPath(*table, {section, index}));
    }
    std::string header(std::size_t section) {
        auto table = list->tableView();
        return table->dataSource()->titleForHeaderInSection(*table, section);
    }
    std::shared_ptr<FilingListViewController> list;
    std::shared_ptr<Window> window;
};

// The link follows the state's code and the period: a rejection with its reason in the
// text offers no bed either.
TEST_F(FilingListTest, RowsShowTheirStatesAndTheLoungeLinkFollowsCodeAndPeriod) {
    ASSERT_NO_FATAL_FAILURE(open({filing(1, "0", pregnantNow()), filing(2, "S", pregnantNow()),
          filing(3, "X", pregnantNow(), {{"rejectReason", "B超不清晰"}}), filing(4, "2", pregnantNow())},
         {filing(5, "S", nursingPast()), filing(6, "4", nursingNow("2016-07-01T00:00:00")), filing(7, "3", nursingNow()),
          filing(8, "", nursingNow())}));
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(header(0), "懷孕備案記錄");
    EXPECT_EQ(header(1), "哺乳備案記錄");
    // "1" stands for pregnancy and "2" for nursing. The nursing filing in state S whose period is
    // over still counts, as the deletion test shows with that filing alone.
    EXPECT_EQ(list->typesInProgress(), (std::vector<std::string>{"1", "2"}));
    struct Case {
        std::size_t section, index;
        std::string state;
        bool link;
    };
    // In the pregnancy section the period is current, so the code alone decides: 0 and X give no
    // link, S and 2 do. In the nursing section, S fails because the period is over and 4 because
    // the birthday is in July, while 3 and an empty code pass.
    for (const Case& c : {Case{0, 0, "開立", false}, Case{0, 1, "審核中", true}, Case{0, 2, "駁回", false},
                          Case{0, 3, "核准", true}, Case{1, 0, "審核中", false}, Case{1, 1, "結案", false},
                          Case{1, 2, "作業中", true}, Case{1, 3, "未處理", true}}) {
        auto cell = row(c.section, c.index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->state()->text(), c.state) << c.section << "/" << c.index;
        EXPECT_EQ(!cell->applyBtn()->isHidden(), c.link) << c.section << "/" << c.index;
    }
    EXPECT_EQ(row(0, 2)->state()->textColor(), Color::red());
    // The description carries the reason in brackets, while the label in the row shows just 駁回.
    EXPECT_EQ(list->rows().at(2).filing.specialWomenApplyStatusDesc, "駁回(B超不清晰)");
    EXPECT_EQ(row(0, 0)->applyDate()->text(), "2016-05-01");
    // One request for the showing.
    EXPECT_EQ(sent(kFilings).size(), 1u);

    // The link opens a new lounge application.
    ASSERT_TRUE(driver().tap(FilingCell::kLoungeLink).ok) << driver().screen();
    driver().advance(1);
    settle();
    auto lounge = dynamic_cast<LoungeFormViewController*>(window->topViewController());
    ASSERT_TRUE(lounge);
    // No existing application is handed over, so the form starts a new one.
    EXPECT_FALSE(lounge->oneLoungeApply());
}

// The nursing period's last day still offers a bed, the day after it no longer; a
// closed filing offers one only from the child's birthday. Today is 1 June 2016 at the
// campus (still 31 May on the phone in New York).
TEST_F(FilingListTest, TheLoungeLinkLastsThroughTheNursingPeriodsLastDay) {
    struct Case {
        const char *status, *born, *last;
        bool link;
    };
    // The last day is inclusive: 1 June passes and 31 May does not. For the closed state 4 the
    // birthday is inclusive too: born 1 June passes, born 2 June does not, although that period
    // runs to December.
    const Case cases[] = {
        {"2", "2016-01-01T00:00:00", "2016-06-01T00:00:00", true},
        {"2", "2016-01-01T00:00:00", "2016-05-31T00:00:00", false},
        {"4", "2016-06-01T00:00:00", "2016-06-01T00:00:00", true},
        {"4", "2016-06-02T00:00:00", "2016-12-31T00:00:00", false},
    };
    std::vector<Json> feed;
    for (const Case& c : cases)
        feed.push_back(filing(static_cast<long long>(feed.size()) + 1, c.status,
                              {{"childBirthday", c.born}, {"lastBreastfeedingDate", c.last}}));
    ASSERT_NO_FATAL_FAILURE(open({}, feed));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // With no pregnancy filings the nursing section comes first, so it is section 0 here.
        auto cell = row(0, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(!cell->applyBtn()->isHidden(), cases[i].link)
            << cases[i].status << " born " << cases[i].born << ", last " << cases[i].last;
    }
}

TEST_F(FilingListTest, OnlyOpenOrRejectedFilingsGoAndAnEmptyListSaysSo) {
    ASSERT_NO_FATAL_FAILURE(open({filing(1, "X", pregnantNow())}, {filing(5, "S", nursingPast())}));
    auto table = list->tableView();
    // The rejected pregnancy filing does not count as in progress, so a new one of that type is
    // not held back.
    EXPECT_EQ(list->typesInProgress(), (std::vector<std::string>{"2"}));
    EXPECT_FALSE(driver().swipeDelete(table, 1, 0).ok);
    answer(kFilingDelete, Json{{"success", true}});
    ASSERT_TRUE(driver().swipeDelete(table, 0, 0).ok) << driver().screen();
    settle();
    // The key is compared exactly as spelled here, which differs from the specialWomanApplyBId of
    // the list answer.
    EXPECT_EQ(sent(kFilingDelete).at(0).json().value(), (Json{{"sepecialWomanApplyBId", 1}}));
    // The last pregnancy filing is gone and its section with it, so nursing moves up from section
    // 1 to section 0.
    ASSERT_EQ(table->numberOfSections(), 1u);
    EXPECT_EQ(header(0), "哺乳備案記錄");

    answer(kFilings, Json::object());
    ASSERT_TRUE(driver().pull(table).ok);
    settle();
    // One request from opening and one from this pull: the deletion changed the table without
    // asking for the list again.
    EXPECT_EQ(sent(kFilings).size(), 2u);
    EXPECT_NE(driver().screen().find("暫無備案紀錄"), std::string::npos) << driver().screen();
    EXPECT_EQ(header(0), "");
    // The row with the empty message is no filing, so it can be neither deleted nor opened; the
    // tap below must leave the list in front.
    EXPECT_FALSE(driver().swipeDelete(table, 0, 0).ok);
    driver().tapRow(table, 0, 0);
    settle();
    EXPECT_EQ(window->topViewController(), list.get());
}

// A new filing learns the types in progress: the form refuses another of them.
TEST_F(FilingListTest, ARowOpensItsFilingAndANewOneKnowsTheTypesInProgress) {
    ASSERT_NO_FATAL_FAILURE(open({filing(2, "S", pregnantNow())}, {}));
    ASSERT_TRUE(driver().tapRow(list->tableView(), 0, 0).ok);
    driver().advance(1);
    settle();
    auto form = dynamic_cast<WomenCareFormViewController*>(window->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->oneSpeWomenApply());
    EXPECT_EQ(form->oneSpeWomenApply()->formNo, "SA2");
    ASSERT_TRUE(driver().tap("返回").ok) << driver().screen();
    driver().advance(1);
    settle();
    ASSERT_TRUE(driver().tap("新增").ok) << driver().screen();
    driver().advance(1);
    settle();
    // Fetched anew, because the earlier pointer belongs to the form that was closed with 返回 and
    // does not keep it alive.
    form = dynamic_cast<WomenCareFormViewController*>(window->topViewController());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->oneSpeWomenApply());
    // Filing 2 is a pregnancy filing in state S, so the list passes on type "1" as in progress.
    // Choosing pregnancy again makes isApply() return false and show the message.
    form->speType->setText(WomenCareFormViewController::kPregnancy);
    EXPECT_FALSE(form->isApply());
    EXPECT_EQ(overlayTexts().back(), "已有懷孕備案記錄在申請中！");
}

}  // namespace
}  // namespace hv::test
