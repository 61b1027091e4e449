#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;
using hv::test::repeated;

namespace {

// The sandbox with the cash gifts as shipped: A0001 qualifies, A0002 fails the
// performance check and is married to B2005001. The campus clock stands still on a
// working morning: the seeds' days and the test's own, both counted from today, are of
// one today whenever the test runs.
class CashGiftRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), "2027-03-10T10:00:00"));
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        mine = sandbox->issueSession("A0001");
        other = sandbox->issueSession("A0002");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        return test::postToSandbox(*sandbox, path, token, body);
    }
    Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    Json gift(const std::string& path, const std::string& token, const Json& cashgiftB) {
        return json(call(path, token, Json{{"cashgiftB", cashgiftB}, {"deptNo", "D100"}}));
    }

    test::TempHome home;
    ManualClockScope clock;
    std::unique_ptr<Sandbox> sandbox;
    std::string mine, other;
};

TEST_F(CashGiftRoutesTest, EachMemberListsAndChangesOnlyHisOwnGifts) {
    Json list = json(call("hr/cashgiftApply_queryCashgiftApply.action", mine));
    ASSERT_GE(list["marryCashBs"].size(), 4u);
    ASSERT_GE(list["bornCashBs"].size(), 3u);
    EXPECT_EQ(list["marryCashBs"][0]["formNo"], "GA20260001");
    EXPECT_EQ(list["marryCashBs"][0]["registDate"], CampusClock().day(-20));
    EXPECT_EQ(json(call("hr/cashgiftApply_queryCashgiftApply.action", other))["marryCashBs"].size(), 1u);
    EXPECT_EQ(call("hr/cashgiftApply_queryCashgiftApply.action", "").status, 550);

    const char* remove = "hr/cashgiftApply_deleteCashgiftApplyByBId.action";
    EXPECT_EQ(call(remove, other, Json{{"cashgiftApplyBId", 61001}}).status, 551);
    EXPECT_EQ(call(remove, mine, Json{{"cashgiftApplyBId", 61003}}).status, 551);  // approved
    EXPECT_EQ(call(remove, mine, Json{{"cashgiftApplyBId", 61001}}).status, 200);

    // Back to open: only by the applicant, only from open or rejected.
    const char* state = "hr/cashgiftApply_updateCashgiftApplyHState.action";
    EXPECT_EQ(call(state, other, Json{{"cashgiftApplyHId", 62002}, {"state", "0"}}).status, 551);
    EXPECT_EQ(call(state, mine, Json{{"cashgiftApplyHId", 62004}, {"state", "0"}}).status, 551);
    EXPECT_EQ(call(state, mine, Json{{"cashgiftApplyHId", 62002}, {"state", "S"}}).status, 551);
    EXPECT_EQ(call(state, mine, Json{{"cashgiftApplyHId", 62002}, {"state", "0"}}).status, 200);
}

TEST_F(CashGiftRoutesTest, SavingChecksTheMemberAndTheDeadlineAgain) {
    Json fresh{{"cashType", "1"}, {"spouseName", "周曉燕"}, {"spouseId", "440301199408094567"},
               {"registDate", CampusClock().day(-10)}, {"appendix", test::uploadPicture(*sandbox, mine)}};
    Json saved = gift("hr/cashgiftApply_insertCashgiftApply.action", mine, fresh)["cashgiftB"];
    EXPECT_EQ(saved["status"], "0");
    EXPECT_EQ(saved["applyEmpNo"], "A0001");
    EXPECT_FALSE(saved["formNo"].get<std::string>().empty());
    EXPECT_EQ(call("hr/cashgiftApply_insertCashgiftApply.action", other, Json{{"cashgiftB", fresh}}).status, 551);
    // The gifts tried next name a group of their own: the saved one holds the first.
    fresh["appendix"] = test::uploadPicture(*sandbox, mine);

    // The checks below name another spouse, whose marriage has no gift yet.
    Json another = fresh;
    another["spouseName"] = "吳佩珊";
    another["spouseId"] = "440301199501015678";
    Json late = another;
    late["registDate"] = CampusClock().day(-70);
    Json refused = json(call("hr/cashgiftApply_insertCashgiftApply.action", mine, Json{{"cashgiftB", late}}));
    EXPECT_EQ(refused["errormessage"], "結婚禮金需在領證後2個月內申請") << refused.dump();
    // A0001 (a man born 1990-04-12) joined the group on 2012-07-15: the age of 25 counts
    // from the day itself; each refusal passed shows the check before it held.
    struct Case {
        const char* registDate;
        const char* refusal;
    };
    // Seniority counts 365-day years to two decimals, as the form shows it.
    for (const Case& c : {Case{"2014-07-13", "年資需為2年以上（含）方可申請"},  // 728 days: 1.99 years
                          Case{"2014-07-14", "不符合晚婚條件，不得申請"},       // 729 days: 2.00 years, aged 24
                          Case{"2015-04-11", "不符合晚婚條件，不得申請"},       // a day short of 25
                          Case{"2015-04-12", "結婚禮金需在領證後2個月內申請"}}) {  // 25 to the day
        Json dated = another;
        dated["registDate"] = c.registDate;
        Json answer = json(call("hr/cashgiftApply_insertCashgiftApply.action", mine, Json{{"cashgiftB", dated}}));
        EXPECT_EQ(jsonText(answer, "errormessage"), c.refusal) << c.registDate;
    }
    // The rejected gift of 2013 was from before two years in the group.
    Json old, listed = json(call("hr/cashgiftApply_queryCashgiftApply.action", mine));
    for (auto& g : listed["marryCashBs"])
        if (g["cashgiftApplyBId"] == 61002) old = g;
    ASSERT_TRUE(old.is_object());
    old["spouseName"] = "陳美華";
    EXPECT_EQ(json(call("hr/cashgiftApply_updateCashgift.action", mine, Json{{"cashgiftB", old}}))["errormessage"],
              "年資需為2年以上（含）方可申請");
    EXPECT_EQ(json(call("hr/cashgiftApply_queryCashByLongevity.action", mine,
                        Json{{"cashType", "2"}, {"idLongevity", "5"}}))["cash"],
              "500");
    EXPECT_EQ(json(call("hr/cashgiftApply_queryPrePerformanceByEmpNo.action", other))["prePerformance"], "否");
}

// Whatever figures the form sends, the saved gift carries HR's and the server's own: the
// grade, age, seniority, sex, performance and department of the applicant at the date.
TEST_F(CashGiftRoutesTest, TheApplicantsFiguresComeFromHrNotTheForm) {
    const std::string married = CampusClock().day(-10);
    Json forged{{"cashType", "1"}, {"spouseName", "周曉燕"}, {"spouseId", "440301199408094567"},
                {"registDate", married}, {"appendix", test::uploadPicture(*sandbox, mine)}, {"applyLongevity", "99"},
                {"applyLongevityId", "99"}, {"applyAge", 99}, {"applyJobAge", 99.5}, {"empSex", "0"},
                {"prePerformance", "否"}, {"applyDeptNo", "D999"}, {"mobilePhone", "請撥打0000領獎"},
                {"weChatNo", std::string(300, 'w')}, {"spouseName", " 周曉燕\n"}};
    Answer answer = call("hr/cashgiftApply_insertCashgiftApply.action", mine,
                         Json{{"cashgiftB", forged}, {"deptNo", "D999"}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json saved = json(answer)["cashgiftB"];
    EXPECT_EQ(saved["applyLongevity"], "5");
    EXPECT_EQ(saved["applyLongevityId"], "5");
    EXPECT_EQ(saved["empSex"], "1");
    EXPECT_EQ(saved["prePerformance"], "是");
    EXPECT_EQ(saved["applyDeptNo"], "D100");
    // The header's contacts are HR's, the typed texts kept as the form checks them.
    EXPECT_EQ(saved["mobilePhone"], "13812345678");
    EXPECT_EQ(saved["weChatNo"], "wxm_0001");
    EXPECT_EQ(saved["spouseName"], "周曉燕");
    // Born 1990-04-12, in the group since 2012-07-15.
    using namespace std::chrono;
    const year_month_day day = *Request::readDay(married, '-');
    const int age = int(day.year()) - 1990 - (month_day(day.month(), day.day()) < month_day(April, 12d) ? 1 : 0);
    EXPECT_EQ(saved["applyAge"], age);
    const double seniority = double((sys_days(day) - sys_days(2012y / July / 15d)).count()) / 365.0;
    EXPECT_NEAR(saved["applyJobAge"].get<double>(), seniority, 0.006);

    // A stored gift, saved again with other claims, is filled the same way.
    Json again = saved;
    again.update(Json{{"applyLongevity", "1"}, {"applyAge", 18}, {"empSex", "0"}, {"applyDeptNo", "D999"},
                      {"cashgiftApplyBId", jsonText(saved, "cashgiftApplyBId")}});
    Json resaved = json(call("hr/cashgiftApply_updateCashgift.action", mine, Json{{"cashgiftB", again}}))["cashgiftB"];
    EXPECT_EQ(resaved["applyLongevity"], "5");
    EXPECT_EQ(resaved["applyAge"], age);
    EXPECT_EQ(resaved["empSex"], "1");
    EXPECT_EQ(resaved["applyDeptNo"], "D100");
    EXPECT_EQ(resaved["cashgiftApplyBId"], saved["cashgiftApplyBId"]);  // its number as stored, not as sent
}

// The amount follows the member's grade in HR, not the grade the request names.
TEST_F(CashGiftRoutesTest, TheAmountFollowsTheMembersOwnGrade) {
    const std::string a0004 = sandbox->issueSession("A0004");
    struct Case {
        std::string token;
        const char* who;
        const char* cashType;
        const char* namedGrade;
        const char* cash;
    } cases[] = {
        {mine, "A0001 (grade 5)", "1", "99", "800"},
        {mine, "A0001 (grade 5)", "1", "", "800"},
        {mine, "A0001 (grade 5)", "2", "1", "500"},
        {other, "A0002 (grade 3)", "1", "7", "500"},
        {a0004, "A0004 (grade 8)", "1", "1", "1000"},
    };
    for (const auto& c : cases) {
        Json body{{"cashType", c.cashType}};
        if (*c.namedGrade) body["idLongevity"] = c.namedGrade;
        EXPECT_EQ(json(call("hr/cashgiftApply_queryCashByLongevity.action", c.token, body))["cash"], c.cash)
            << c.who << " naming grade " << c.namedGrade;
    }
}

// The look-up hands out an ID number only between the two HR records that name each other.
TEST_F(CashGiftRoutesTest, ASpousesIdGoesOnlyToTheOtherSpouse) {
    const char* lookUp = "hr/personalApply_queryPersonalInfoByEmpNo.action";
    Json toWife = json(call(lookUp, other, Json{{"empNo", "B2005001"}}))["emp"];
    EXPECT_EQ(toWife["empName"], "趙建華");
    EXPECT_EQ(toWife["idNumber"], "440301199102143217");
    Json toOther = json(call(lookUp, mine, Json{{"empNo", "B2005001"}}))["emp"];
    EXPECT_EQ(toOther["empName"], "趙建華");
    EXPECT_FALSE(toOther.contains("idNumber"));
}

TEST_F(CashGiftRoutesTest, TheSignOffStartChecksTheGiftAgain) {
    auto start = [&](const std::string& token, long long headId) {
        Json body{{"formNo", "HRM038-VLHB"}, {"vars", Json::object()}, {"userOrderId", headId},
                  {"modeles", test::signOffChain(*sandbox, token, "HRM038-VLHB")}};
        return call("workflow/workFlow_startProcessByFormNo.action", token, body);
    };
    EXPECT_EQ(start(other, 62001).status, 551);
    EXPECT_EQ(jsonText(json(start(mine, 62002)), "errormessage"), "年資需為2年以上（含）方可申請");  // rejected, short of seniority
    EXPECT_EQ(start(mine, 62001).status, 200);
    Json list = json(call("hr/cashgiftApply_queryCashgiftApply.action", mine));
    EXPECT_EQ(list["marryCashBs"][0]["status"], "S");
}

// The deadline of a marriage gift is the start of the day two months on, in GMT, as the
// app reads it: 08:00 at the campus. A member the app lets submit is never refused: a
// marriage registered 2026-12-12 is saved and sent to sign-off at 07:59:59 on 2027-02-12,
// and refused from 08:00, at the save and at the sign-off start alike.
TEST(CashGiftDeadline, TheDeadlineIsTheAppsInstantAtTheSaveAndTheSignOffStart) {
    ManualClockScope scope;
    const long long deadline = 1802390400;  // 2027-02-12T00:00:00Z, 08:00 at the campus
    scope.clock().setWallNow(WallTime(std::chrono::seconds(deadline - 10)));
    test::TempHome home;
    Sandbox sandbox(Sandbox::defaultDataDir());
    const std::string token = sandbox.issueSession("A0001");
    auto at = [&scope, deadline](long long second) {
        scope.clock().setWallNow(WallTime(std::chrono::seconds(deadline + second)));
    };
    auto save = [&](const char* name, const char* id) {
        Json gift{{"cashType", "1"}, {"spouseName", name}, {"spouseId", id}, {"registDate", "2026-12-12T00:00:00"},
                  {"appendix", test::uploadPicture(sandbox, token)}};
        return test::postToSandbox(sandbox, "hr/cashgiftApply_insertCashgiftApply.action", token,
                                   Json{{"cashgiftB", gift}, {"deptNo", "D100"}});
    };
    auto start = [&](const Answer& saved) {
        const long long head = jsonInt(parseJson(saved.body).value_or(Json())["cashgiftB"], "cashgiftApplyHId", -1);
        Json body{{"formNo", "HRM038-VLHB"}, {"vars", Json::object()}, {"userOrderId", head},
                  {"modeles", test::signOffChain(sandbox, token, "HRM038-VLHB")}};
        return test::postToSandbox(sandbox, "workflow/workFlow_startProcessByFormNo.action", token, body);
    };
    auto refusal = [](const Answer& a) { return jsonText(parseJson(a.body).value_or(Json()), "errormessage"); };
    const char* late = "結婚禮金需在領證後2個月內申請";
    struct Row {
        const char* what;
        const char *spouse, *id;  // a spouse of no gift yet
        long long savedAt, startedAt;  // seconds from the deadline
        const char* saveRefusal;
        const char* startRefusal;
    } rows[] = {
        {"saved and started a second before", "周曉燕", "440301199501015678", -2, -1, "", ""},
        {"saved a second before, started at the deadline", "周曉梅", "440301199602026789", -3, 0, "", late},
        {"saved at the deadline", "周曉蘭", "440301199607078901", 0, 0, late, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        at(row.savedAt);
        const Answer saved = save(row.spouse, row.id);
        EXPECT_EQ(refusal(saved), row.saveRefusal) << saved.body;
        if (*row.saveRefusal) continue;
        at(row.startedAt);
        const Answer started = start(saved);
        EXPECT_EQ(refusal(started), row.startRefusal) << started.body;
    }
}

// The shipped gifts: A0001's open marriage gift 61001 to 陳美玲 (certificate 20 days ago),
// his rejected one of 2013-05-01 to 林淑芬, his approved one to 黃麗娟, the one in
// sign-off to 張雅琪 and his birth gift in work for certificate GD2026100188; A0002's open
// marriage gift (15 days ago). Photo group 1101 is A0001's, 1201 A0002's; a gift naming
// kNewGiftGroup is filed with a new group of its member's, for a group backs one live record.
//
// Today and tomorrow are the campus clock's, which stands still at the last second of a
// day: a gift of today is still of today, one of tomorrow a second away.
class CashGiftSaveTest : public test::TwoEmployeesSandboxTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), "2027-03-10T23:59:59"));
        test::TwoEmployeesSandboxTest::SetUp();
    }
    ManualClockScope clock;
};

constexpr const char* kNewGiftGroup = "fresh";

// A marriage to a spouse no shipped gift names, unless the case names one.
Json marriage(const std::string& day, const char* group = kNewGiftGroup) {
    return {{"cashType", "1"}, {"spouseName", "周曉燕"}, {"spouseId", "440301199408094567"}, {"registDate", day},
            {"appendix", group}};
}
Json birth(const char* certificate) {
    return {{"cashType", "2"}, {"spouseName", "陳美玲"}, {"spouseId", "440301199105061234"},
            {"childrenName", "王小華"}, {"childrenBirthDate", CampusClock().day(-30)}, {"childrenBirthno", certificate},
            {"appendix", kNewGiftGroup}};
}
Json changed(Json gift, const Json& more) {
    for (const auto& [key, value] : more.items()) gift[key] = value;
    return gift;
}
Json spouse(Json gift, const char* name, const char* id) {
    return changed(std::move(gift), {{"spouseName", name}, {"spouseId", id}});
}

// A gift is saved only as its form would send it (a gift type, the spouse, the event by
// today and the member's own photos), and not for an event a live gift of hers holds (in
// sign-off or past it): a marriage by its spouse (the ID number when both gifts carry one,
// else the name), a birth by its certificate or its child, whatever day or number the new
// gift gives; a draft or a rejected gift holds none, and another member's gift for that
// spouse is no bar. Only a stored gift takes a form number.
TEST_F(CashGiftSaveTest, AGiftIsSavedOnlyCompleteAndOncePerEvent) {
    const std::string soon = CampusClock().day(-5), open = CampusClock().day(-20);
    const std::string insert = "hr/cashgiftApply_insertCashgiftApply.action",
                      update = "hr/cashgiftApply_updateCashgift.action",
                      remove = "hr/cashgiftApply_deleteCashgiftApplyByBId.action";
    // The sign-off start of the gift saved last, which makes it live.
    const std::string start = "workflow/workFlow_startProcessByFormNo.action";
    const char* again = "此配偶已申請過結婚禮金，不能重複申請！";
    struct Case {
        const char* name;
        const char* who;
        const std::string& route;
        Json gift;
        const char* refusal;
    };
    const Case cases[] = {
        {"a type of no gift", "A0001", insert, changed(marriage(soon), {{"cashType", "9"}}), "禮金類型有誤！"},
        {"no type", "A0001", insert, changed(marriage(soon), {{"cashType", ""}}), "禮金類型不能為空"},
        {"a marriage with no spouse", "A0001", insert, spouse(marriage(soon), "", ""), "配偶姓名不能為空"},
        {"no spouse's ID number", "A0001", insert, changed(marriage(soon), {{"spouseId", " "}}), "配偶身份證號不能為空"},
        {"a spouse's name in letters", "A0001", insert, changed(marriage(soon), {{"spouseName", "Chen"}}),
         "配偶姓名只能是2～20個漢字！"},
        {"a spouse's ID of 16 digits", "A0001", insert, changed(marriage(soon), {{"spouseId", "4403011991050612"}}),
         "配偶身份證號有誤！"},
        {"a marriage without its day", "A0001", insert, changed(marriage(soon), {{"registDate", "not-a-date"}}),
         "領證日期不能為空"},
        {"a spouse's employee number of 20 letters and digits", "A0001", insert,
         changed(spouse(marriage(CampusClock().day(-6)), "吳佩珊", "440301199501015678"),
                 {{"spouseEmpNo", "B" + std::string(19, '1')}}),
         ""},
        {"a spouse's employee number of 21", "A0001", insert,
         changed(marriage(CampusClock().day(-7)), {{"spouseEmpNo", "B" + std::string(20, '1')}}), "配偶工號有誤！"},
        {"a spouse's employee number in Chinese", "A0001", insert,
         changed(marriage(CampusClock().day(-7)), {{"spouseEmpNo", "集團員工"}}), "配偶工號有誤！"},
        {"a spouse's name of 21 Chinese characters", "A0001", insert,
         changed(marriage(CampusClock().day(-7)), {{"spouseName", std::string("陳") + repeated("美", 20)}}),
         "配偶姓名只能是2～20個漢字！"},
        {"a spouse's name of 20 Chinese characters", "A0001", insert,
         changed(marriage(CampusClock().day(-7)),
                 {{"spouseName", std::string("陳") + repeated("美", 19)}, {"spouseId", "440301199602026789"}}),
         ""},
        {"a birth without the child's name", "A0001", insert, changed(birth("GD2026999999"), {{"childrenName", ""}}),
         "小孩姓名不能為空"},
        {"a birth certificate too short", "A0001", insert, birth("GD1"), "生育證號有誤！"},
        {"no photos", "A0001", insert, marriage(soon, ""), "請先上傳所需照片!"},
        {"another's photos", "A0002", insert, marriage(soon, "1101"), "附件不存在或不是您的附件！"},
        {"the spouse of one's open gift on a new day", "A0001", insert,
         spouse(marriage(soon), "陳美玲", "440301199105061234"), ""},
        {"the ID of the spouse of one's gift in sign-off under another name", "A0001", insert,
         spouse(marriage(soon), "張雅婷", "440301199311203456"), again},
        {"another person of that spouse's name, with another ID number", "A0001", insert,
         spouse(marriage(soon), "張雅琪", "440301199311209999"), ""},
        {"the spouse of one's rejected gift on a new day", "A0001", insert,
         spouse(marriage(soon), "林淑芬", "440301199003151222"), ""},
        {"the spouse of one's approved gift", "A0001", insert, spouse(marriage(soon), "黃麗娟", "440301199207082345"),
         again},
        {"the spouse of one's gift in sign-off", "A0001", insert,
         spouse(marriage(soon), "張雅琪", "440301199311203456"), again},
        // That gift's ID ends in a wrong check character: her old number still names her.
        {"the spouse of one's gift in sign-off by her old 15-digit ID", "A0001", insert,
         spouse(marriage(soon), "張雅琪", "440301931120345"), again},
        {"that ID with its right check character", "A0001", insert,
         spouse(marriage(soon), "張雅琪", "440301199311203450"), again},
        {"the certificate of one's birth gift in work", "A0001", insert, birth("GD2026100188"),
         "此生育證號已申請過生育禮金，不能重複申請！"},
        {"another member's spouse", "A0002", insert, spouse(marriage(open), "陳美玲", "440301199105061234"),
         "績效不合標準"},
        {"a marriage of tomorrow", "A0001", insert,
         spouse(marriage(CampusClock().day(1)), "鄭雅文", "440301199607078901"), "領證日期不能晚於今天"},
        {"a marriage of today", "A0001", insert,
         spouse(marriage(CampusClock().day(0)), "鄭雅文", "440301199607078901"), ""},
        {"a birth of tomorrow", "A0001", insert,
         changed(birth("GD2026777777"), {{"childrenName", "王小明"}, {"childrenBirthDate", CampusClock().day(1)}}),
         "小孩出生日期不能晚於今天"},
        {"a new spouse", "A0001", insert, marriage(soon), ""},
        {"that spouse again on another day, the first a draft", "A0001", insert, marriage(CampusClock().day(-3)), ""},
        {"the second sent to sign-off", "A0001", start, Json(), ""},
        {"that spouse again on another day, the second live", "A0001", insert, marriage(CampusClock().day(-4)), again},
        {"a spouse whose ID ends in a small x", "A0001", insert,
         spouse(marriage(soon), "周小燕", "44030119940810108x"), ""},
        {"its sign-off", "A0001", start, Json(), ""},
        {"that ID with a capital X under another name", "A0001", insert, spouse(marriage(soon), "周大燕", "44030119940810108X"),
         again},
        // An ID number names one person in its old 15 digits and its 18.
        {"the approved gift's spouse by her old 15-digit ID", "A0001", insert,
         spouse(marriage(soon), "黃麗娟", "440301920708234"), again},
        {"a new spouse by her old 15-digit ID", "A0001", insert, spouse(marriage(soon), "吳曉梅", "440301950101567"),
         ""},
        {"her sign-off", "A0001", start, Json(), ""},
        {"that spouse by her 18-digit ID under another name", "A0001", insert,
         spouse(marriage(soon), "吳小梅", "44030119950101567x"), again},
        {"a 15-digit ID that widens to another person's", "A0001", insert,
         spouse(marriage(soon), "黃麗華", "440301920708235"), ""},
        {"the spouse of the gift in sign-off as a new gift naming its number", "A0001", insert,
         changed(spouse(marriage(soon), "張雅琪", "440301199311203456"), {{"cashgiftApplyBId", 61004}}), again},
        {"a new birth", "A0001", insert, birth("GD2026999999"), ""},
        {"the same child under a new certificate number, the first a draft", "A0001", insert, birth("GD2026888887"),
         ""},
        {"the second birth sent to sign-off", "A0001", start, Json(), ""},
        {"the same child under a new certificate number", "A0001", insert, birth("GD2026888888"),
         "小孩王小華已申請過生育禮金，不能重複申請！"},
        {"the open gift saved again, its spouse's name mended", "A0001", update,
         changed(spouse(marriage(open), "陳美華", "440301199105061234"), {{"cashgiftApplyBId", 61001}}), ""},
        {"the open gift given the spouse of another gift", "A0001", update,
         changed(spouse(marriage(open), "張雅琪", "440301199311203456"), {{"cashgiftApplyBId", 61001}}), again},
        {"the open gift given her by her old 15-digit ID", "A0001", update,
         changed(spouse(marriage(open), "張雅琪", "440301931120345"), {{"cashgiftApplyBId", 61001}}), again},
        {"the open gift turned into a birth gift already given", "A0001", update,
         changed(birth("GD2026100188"), {{"cashgiftApplyBId", 61001}}), "此生育證號已申請過生育禮金，不能重複申請！"},
        {"the open gift deleted", "A0001", remove, Json{{"cashgiftApplyBId", 61001}}, ""},
        {"its spouse after the delete", "A0001", insert, spouse(marriage(soon), "陳美玲", "440301199105061234"), ""},
    };
    long long lastNumber = -1;
    Json lastSaved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.route == start) {
            const Answer started = call(start, c.who, Json{{"formNo", "HRM038-VLHB"}, {"vars", Json::object()},
                                                           {"userOrderId", lastSaved["cashgiftApplyHId"]},
                                                           {"modeles", test::signOffChain(*sandbox, tokens[c.who], "HRM038-VLHB")}});
            EXPECT_EQ(refusal(started), c.refusal) << started.body;
            continue;
        }
        Json gift = c.gift;
        if (jsonText(gift, "appendix") == kNewGiftGroup) gift["appendix"] = test::uploadPicture(*sandbox, tokens[c.who]);
        Answer a = call(c.route, c.who, c.route == remove ? gift : Json{{"cashgiftB", gift}, {"deptNo", "D100"}});
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        if (*c.refusal || c.route == remove) continue;
        Json saved = json(a)["cashgiftB"];
        if (c.route == insert) lastSaved = saved;
        if (c.route == insert) {
            // The refusals in between used up no form number.
            const long long number = jsonInt(saved, "cashgiftApplyBId", -1);
            if (lastNumber != -1) EXPECT_EQ(number, lastNumber + 1);
            EXPECT_EQ(jsonText(saved, "formNo"), "GA" + std::to_string(number));
            lastNumber = number;
        }
        EXPECT_EQ(saved["cashType"], c.gift["cashType"]);
        // A gift keeps only its own type's event.
        EXPECT_EQ(saved.contains("registDate"), jsonText(saved, "cashType") == "1");
        EXPECT_EQ(saved.contains("childrenBirthno"), jsonText(saved, "cashType") == "2");
    }
}

// Drafts for one spouse under her three numbers, the old 15 digits and the 18 with a wrong
// and the right check character, are all saved; the first started takes her, and the start
// of each other is refused in the server's words.
TEST_F(CashGiftSaveTest, OneSpouseUnderHerOldAndNewNumbersIsStartedOnce) {
    const std::string insert = "hr/cashgiftApply_insertCashgiftApply.action";
    const std::string start = "workflow/workFlow_startProcessByFormNo.action";
    struct Case {
        const char* id;
        const char* startRefusal;
    };
    const Case cases[] = {
        {"440301940809456", ""},                 // her old number, started first
        {"440301199408094567", "此配偶已申請過結婚禮金，不能重複申請！"},  // a wrong check character (1 is right)
        {"440301199408094561", "此配偶已申請過結婚禮金，不能重複申請！"},
    };
    std::vector<Json> drafts;
    int day = -5;
    for (const auto& c : cases) {
        Json gift = spouse(marriage(CampusClock().day(day--)), "周曉燕", c.id);
        gift["appendix"] = test::uploadPicture(*sandbox, tokens["A0001"]);
        const Answer saved = call(insert, "A0001", Json{{"cashgiftB", gift}, {"deptNo", "D100"}});
        ASSERT_EQ(saved.status, 200) << c.id << ": " << saved.body;
        drafts.push_back(json(saved)["cashgiftB"]);
    }
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        const Answer started =
            call(start, "A0001", Json{{"formNo", "HRM038-VLHB"}, {"vars", Json::object()},
                                      {"userOrderId", drafts[i]["cashgiftApplyHId"]},
                                      {"modeles", test::signOffChain(*sandbox, tokens["A0001"], "HRM038-VLHB")}});
        EXPECT_EQ(refusal(started), cases[i].startRefusal) << started.body;
        if (!*cases[i].startRefusal) EXPECT_EQ(started.status, 200) << started.body;
    }
}

// On 2014-06-01 at the campus A0001 (born 1990-04-12, in the group since 2012-07-15) has
// not two years in the group. A marriage registered later would give him the seniority
// and age of that later day: an event after today is refused before those are worked out.
class CashGiftEventDayTest : public test::TwoEmployeesSandboxTest {
protected:
    void SetUp() override {
        clock.clock().setWallNow(WallTime(std::chrono::seconds(1401588000)));  // 2014-06-01T02:00:00Z
        test::TwoEmployeesSandboxTest::SetUp();
    }
    ManualClockScope clock;
};

TEST_F(CashGiftEventDayTest, AnEventAfterTodayIsRefusedInWords) {
    ASSERT_EQ(sandbox->clock().text(), "2014-06-01T10:00:00");
    struct Case {
        const char* name;
        Json gift;
        const char* refusal;
    };
    const Case cases[] = {
        {"a marriage of today", marriage("2014-06-01T00:00:00"), "年資需為2年以上（含）方可申請"},
        {"a marriage of tomorrow", marriage("2014-06-02T00:00:00"), "領證日期不能晚於今天"},
        {"a marriage a year ahead, when he would qualify", marriage("2015-05-20T00:00:00"), "領證日期不能晚於今天"},
        {"a birth of tomorrow", changed(birth("GD2014060201"), {{"childrenBirthDate", "2014-06-02T00:00:00"}}),
         "小孩出生日期不能晚於今天"},
        {"a birth in 2027", changed(birth("GD2027010101"), {{"childrenBirthDate", "2027-01-01T00:00:00"}}),
         "小孩出生日期不能晚於今天"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json gift = c.gift;
        gift["appendix"] = test::uploadPicture(*sandbox, tokens["A0001"]);
        EXPECT_EQ(refusal(call("hr/cashgiftApply_insertCashgiftApply.action", "A0001",
                               Json{{"cashgiftB", gift}, {"deptNo", "D100"}})),
                  c.refusal);
    }
}

}  // namespace
