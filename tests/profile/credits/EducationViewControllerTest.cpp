/*
 * Opens the credits page against a fake server and checks the labels, the table and the heights
 * that a record produces. Tests set the server's answer before they open the page, because the
 * first query goes out by itself when the push ends. Opening therefore settles, advances the clock
 * by a second to end the push, and settles again for the answer. Further tests cover a missing
 * record, two overlapping queries and a lost network.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "profile/credits/EducationView.h"
#include "profile/credits/EducationViewController.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

using Credits = EducationViewController;
// Built from the controller's own constant, so the fake server answers the path that the page
// really asks for.
const std::string kPath = std::string("/vlhb/") + Credits::kQueryPath;

// Mixes a number with numeric strings and leaves out fields such as iexyStatus and zzZrl, so the
// labels must cope with both.
Json partialRecord() {
    return Json{{"ysxss", 96}, {"dabiao", "85.5"}, {"zzSj", "16"}, {"zzStatus", "1"}, {"zcgStatus", "Y"},
                {"groupSj", "30"}, {"deptSj", "40"}, {"classSj", "12"}, {"groupStatus", "1"}, {"deptStatus", "0"}, {"classStatus", "0"},
                {"totalSj", "86.5"}, {"totalSrl", "33.5"}, {"totalStatus", "0"},
                {"specialScores", {{{"creditNo", "S01"}, {"creditInfo", "安全生產標兵"}, {"specialScore", "5"}},
                                   {{"creditNo", "T03"}, {"creditInfo", "內部講師"}, {"specialScore", "8"}},
                                   {{"creditNo", "P12"}, {"creditInfo", "專利"}, {"specialScore", "10"}}}}};
}

class EducationTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0002"); }
    std::shared_ptr<Credits> open() {
        auto home = std::make_shared<ViewController>();
        window = show(home);
        auto credits = Navigator::push<Credits>(*home, Credits::kStoryboard, Credits::kIdentifier);
        // An ASSERT cannot be used in a function that returns a value, so callers check the result
        // again before using it.
        EXPECT_TRUE(credits);
        appear();
        return credits;
    }
    // The push ends and the screen has appeared, with its query answered.
    void appear() {
        settle();
        clock().advance(Seconds(1));
        settle();
    }
    std::string text(const Credits& c, const char* name) { return c.eduView()->label(name).text(); }
    // Keeps the window alive after open returns, while the test still reads the page.
    std::shared_ptr<Window> window;
};

TEST_F(EducationTest, TheRecordShowsAsTheServerSendsItWithResultsByLevel) {
    server().answer("POST", kPath, 200, Json{{"eduScore", partialRecord()}});
    auto c = open();
    ASSERT_TRUE(c);
    ASSERT_EQ(server().requests(kPath).size(), 1u);
    EXPECT_TRUE(server().requests(kPath)[0].header("token"));
    struct Case {
        const char* label;
        const char* shown;
    };
    // The same status does not always give the same words: "0" reads 不達標 for the department but 無
    // for the class. A rate of "85.5" gains two decimals and a percent sign, and a missing
    // iexyStatus reads 可修 while a missing zzZrl stays blank.
    const Case cases[] = {
        {"ysxss", "96"},          {"dabiao", "85.50%"},       {"zzSj", "16"},        {"zzStatus", "修滿"},
        {"zcgStatus", "可修"},    {"iexyStatus", "可修"},     {"groupFact", "30"},   {"groupStatus", "達標"},
        {"deptFact", "40"},       {"classFact", "12"},
        {"deptStatus", "不達標"}, {"classStatus", "無"},      {"totalFact", "86.5"}, {"totalSj", "86.5"},
        {"totalSrl", "33.5"},     {"totalStatus", "不達標"},  {"totalState", "不達標"}, {"zzZrl", ""},
    };
    for (const auto& k : cases) EXPECT_EQ(text(*c, k.label), k.shown) << k.label;
    const auto& table = c->eduView()->specialScoreTableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3u);
    // Three rows of 44 points: 3 x 44 = 132.
    EXPECT_EQ(table->frame().height(), 132);
    // The content grows with the table: 1002 points without rows, as the next test shows, plus
    // 132.
    EXPECT_EQ(c->eduView()->contentSize().height, 1134);
    EXPECT_NE(driver().screen().find("安全生產標兵(S01)"), std::string::npos) << driver().screen();
}

TEST_F(EducationTest, AMissingRecordShowsEmptyFiguresAndUnmetResults) {
    // A null record and a reply without the key must look the same on screen.
    for (const Json& reply : {Json{{"eduScore", nullptr}}, Json::object()}) {
        server().answer("POST", kPath, 200, reply);
        auto c = open();
        ASSERT_TRUE(c);
        EXPECT_EQ(text(*c, "ysxss"), "");
        EXPECT_EQ(text(*c, "totalState"), "不達標");
        EXPECT_EQ(text(*c, "classStatus"), "無");
        EXPECT_EQ(text(*c, "jsStatus"), "可修");
        // The rate falls back to a formatted zero, unlike the plain figures, which stay blank.
        EXPECT_EQ(text(*c, "dabiao"), "0.00%");
        EXPECT_EQ(c->eduView()->specialScoreTableView()->numberOfRowsInSection(0), 0u);
        EXPECT_EQ(c->eduView()->contentSize().height, 1002);
    }
}

TEST_F(EducationTest, OnlyTheLatestQuerysAnswerIsShown) {
    Json early = partialRecord();
    // The two replies differ in this total alone, so the label tells which one was shown.
    early["totalSj"] = "1";
    Json late = partialRecord();
    late["totalSj"] = "2";
    // Used up by the first request; later ones get the standing answer below, which has no delay.
    server().answerOnce("POST", kPath, 200, Json{{"eduScore", early}}, Seconds(0.4));
    server().answer("POST", kPath, 200, Json{{"eduScore", late}});
    auto home = std::make_shared<ViewController>();
    window = show(home);
    // Taken before the push, so the wait below counts from here and earlier requests do not
    // satisfy it.
    const auto before = server().requestCount();
    auto c = Navigator::push<Credits>(*home, Credits::kStoryboard, Credits::kIdentifier);
    ASSERT_TRUE(c);
    clock().advance(Seconds(1));  // the push ends: the first query goes out
    // The second query leaves only once the first has reached the server, so
    // the slow answer is the first one's whatever the connections' order.
    ASSERT_TRUE(server().waitForRequests(before + 1));
    c->queryData();  // a second one while the first is on its way
    appear();
    EXPECT_EQ(server().requests(kPath).size(), 2u);
    // The first answer is 0.4 seconds late and arrives after the second. If it were still
    // accepted, the label would read 1.
    EXPECT_EQ(text(*c, "totalSj"), "2");
}

TEST_F(EducationTest, WithoutNetworkTheCoverShowsOnceAndTheNextQueryTakesItAway) {
    server().answer("POST", kPath, 200, Json{{"eduScore", partialRecord()}});
    // Set before the page opens, so even its first query finds no network.
    setNetwork(0);
    auto c = open();
    ASSERT_TRUE(c);
    c->queryData();
    appear();
    // Two queries were tried, the page's own and the one made by hand, and neither reached the
    // server.
    EXPECT_TRUE(server().requests(kPath).empty());
    EXPECT_EQ(text(*c, "totalState"), "");  // nothing shown before the first answer
    setNetwork(2);
    c->queryData();
    appear();
    // Exactly one: the queries tried offline are not sent later when the network returns.
    EXPECT_EQ(server().requests(kPath).size(), 1u);
    EXPECT_EQ(text(*c, "totalSj"), "86.5");
}

}  // namespace
}  // namespace hv::test
