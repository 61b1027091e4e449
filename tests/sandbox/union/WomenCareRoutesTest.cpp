#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The day before a child's first birthday: the last day of nursing.
std::chrono::year_month_day dayBeforeFirstBirthday(const std::chrono::year_month_day& child) {
    using namespace std::chrono;
    if (child.day() != 1d) return year_month_day{child.year() + years(1), child.month(), child.day() - days(1)};
    if (child.month() == January) return year_month_day{child.year(), December, 31d};
    return year_month_day{year_month_day_last{child.year() + years(1), month_day_last{child.month() - months(1)}}};
}

// The earliest child's birthday the nursing form offers on `today`: the day after the
// same day a year ago; from a month's last day, the first of the next month.
std::chrono::year_month_day earliestChildBirthday(const std::chrono::year_month_day& today) {
    using namespace std::chrono;
    const year_month back = year_month(today.year(), today.month()) - years(1);
    const bool lastOfMonth = today.day() == year_month_day_last(today.year(), month_day_last(today.month())).day();
    const year_month_day same{back.year(), back.month(), today.day()};
    if (lastOfMonth || !same.ok()) {
        const year_month next = back + months(1);
        return year_month_day{next.year(), next.month(), 1d};
    }
    return year_month_day{sys_days(same) + days(1)};
}

// The sandbox with the filings as shipped: A0002 has an open and a rejected pregnancy
// filing and nursing filings in sign-off, approved, in process and closed; A0004 has a
// rejected nursing filing.
class WomenCareRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        mine = sandbox->issueSession("A0002");
        other = sandbox->issueSession("A0004");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        return test::postToSandbox(*sandbox, path, token, body);
    }
    Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    Answer save(const char* path, const std::string& token, const Json& womanB) {
        return call(path, token, Json{{"womanB", womanB}, {"deptNo", "D100"}});
    }
    // A filing as the form sends it complete: a place of the tree, the photos of the
    // filer's own group, and the type's fields.
    static Json pregnancy(const std::string& photos, Json extra = Json::object()) {
        Json filing{{"applyType", "1"}, {"birthTimes", "2"}, {"pregnancyDate", CampusClock().day(-30)},
                    {"areaNo", "01"}, {"loftNo", "L01"}, {"floorNo", "F02"}, {"affixGroupNo", photos}};
        filing.update(extra);
        return filing;
    }
    static Json nursing(const std::string& photos, Json extra = Json::object()) {
        Json filing{{"applyType", "2"}, {"childBirthday", CampusClock().day(-10)}, {"workClassNo", "W01"},
                    {"areaNo", "02"}, {"loftNo", "L05"}, {"floorNo", "F01"}, {"affixGroupNo", photos}};
        filing.update(extra);
        return filing;
    }
    std::string photosOf(const std::string& token) { return test::uploadPicture(*sandbox, token); }

    test::StillClockScope still;  // one today for the test and the server
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::string mine, other;
    const char* insert = "hr/specialWomanApply_insertWomanApply.action";
    const char* update = "hr/specialWomanApply_updateWomanApply.action";
    const char* state = "hr/specialWomanApply_updateWomanApplyHState.action";
};

TEST_F(WomenCareRoutesTest, TheTreeAndTheShiftsNeedALogin) {
    Json tree = json(call("hr/specialWomanApply_queryAreas.action", mine));
    ASSERT_EQ(tree["areas"].size(), 3u);
    EXPECT_EQ(tree["areas"][0]["loftList"][0]["floorList"][1]["floorName"], "2樓");
    EXPECT_TRUE(tree["areas"][2]["loftList"].empty());
    EXPECT_EQ(json(call("hr/specialWomanApply_queryWomenWorkClass.action", mine))["feedWorkClasses"][0]["workClassNo"], "W01");
    EXPECT_EQ(call("hr/specialWomanApply_queryAreas.action", "").status, 550);
    EXPECT_EQ(call("hr/specialWomanApply_queryWomenWorkClass.action", "").status, 550);
}

TEST_F(WomenCareRoutesTest, AFilingIsInsertedForTheTokensEmployeeAndOnlyHerUpdates) {
    // The body names someone else: the server takes the employee from the token.
    const std::string photos = photosOf(mine);
    Answer added = save(insert, mine, pregnancy(photos, {{"applyEmpNo", "A0001"}, {"specialWomanApplyStatus", "2"}}));
    ASSERT_EQ(added.status, 200) << added.body;
    Json filing = json(added)["womanB"];
    EXPECT_EQ(filing["applyEmpNo"], "A0002");
    EXPECT_EQ(filing["applyEmpName"], "李美麗");
    EXPECT_EQ(filing["specialWomanApplyStatus"], "0");
    EXPECT_EQ(filing["applyDeptNo"], "D100");
    EXPECT_EQ(filing["formNo"], filing["specialWomanFormNo"]);

    // An update keeps the server's state and names; another employee cannot touch it.
    Json changed = filing;
    changed.update(Json{{"birthTimes", "3"}, {"specialWomanApplyStatus", "2"}, {"applyEmpName", "某人"}});
    EXPECT_EQ(save(update, other, changed).status, 551);
    Answer updated = save(update, mine, changed);
    ASSERT_EQ(updated.status, 200) << updated.body;
    EXPECT_EQ(json(updated)["womanB"]["birthTimes"], "3");
    EXPECT_EQ(json(updated)["womanB"]["specialWomanApplyStatus"], "0");
    EXPECT_EQ(json(updated)["womanB"]["applyEmpName"], "李美麗");

    // A filing in sign-off is not changed.
    EXPECT_EQ(save(update, mine, nursing(photos, {{"specialWomanApplyBId", 71003}})).status, 551);
    EXPECT_EQ(save(insert, "", pregnancy(photos)).status, 550);
}

// A form number goes only to a filing that was stored: refused inserts use up none.
TEST_F(WomenCareRoutesTest, ARefusedInsertUsesUpNoFormNumber) {
    auto number = [&](const Answer& a) { return jsonInt(json(a)["womanB"], "specialWomanApplyBId", -1); };
    const std::string hers = photosOf(other);
    Answer first = save(insert, mine, pregnancy(photosOf(mine)));
    ASSERT_EQ(first.status, 200) << first.body;
    // Her nursing filing in sign-off bars a second; a nursing filing needs a shift on offer.
    EXPECT_EQ(save(insert, mine, nursing(photosOf(mine))).status, 551);
    EXPECT_EQ(save(insert, other, nursing(hers, {{"workClassNo", "W09"}})).status, 551);
    Answer second = save(insert, mine, pregnancy(photosOf(mine)));
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(number(second), number(first) + 1);
    EXPECT_EQ(jsonText(json(second)["womanB"], "formNo"), "SA" + std::to_string(number(second)));
}

// One filing in progress per type: the server refuses a second, whether or not the form
// knew of the first.
TEST_F(WomenCareRoutesTest, ASecondFilingOfATypeInProgressIsRefused) {
    const std::string photos = photosOf(mine), hers = photosOf(other);
    Answer second = save(insert, mine, nursing(photos));
    EXPECT_EQ(second.status, 551);
    EXPECT_NE(second.body.find("已有哺乳備案記錄在申請中！"), std::string::npos);
    // A0004's only pregnancy filing has no state yet (not handled): that is in progress too.
    Answer expecting = save(insert, other, pregnancy(hers, {{"birthTimes", "1"}}));
    EXPECT_EQ(expecting.status, 551);
    EXPECT_NE(expecting.body.find("已有懷孕備案記錄在申請中！"), std::string::npos);
    // Her rejected nursing filing is hers to change.
    EXPECT_EQ(save(update, other, nursing(hers, {{"specialWomanApplyBId", 71101}})).status, 200);
}

// A nursing filing's last day, late childbirth and shift are the server's: from the
// child's birthday, HR's birthday of the mother and the shifts it offers.
TEST_F(WomenCareRoutesTest, TheNursingFiguresAreTheServersOwn) {
    struct Case {
        int childDay;       // days from today
        const char* shift;  // empty: none
        bool saved;
    } cases[] = {
        {-1, "W01", true}, {-100, "W02", true}, {0, "W01", true},
        {-10, "W09", false},  // no such shift on offer
        {-10, "", false},
    };
    const std::string hers = photosOf(other);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.childDay);
        // The claims of the body go nowhere.
        Json filing = nursing(hers, {{"specialWomanApplyBId", 71101}, {"childBirthday", CampusClock().day(c.childDay)},
                                     {"workClassNo", c.shift}, {"workid", "W77"},
                                     {"lastBreastfeedingDate", "2099-01-01T00:00:00"}, {"isLateChildbirth", "Y"}});
        Answer answer = save(update, other, filing);
        if (!c.saved) {
            EXPECT_EQ(answer.status, 551) << c.shift;
            continue;
        }
        ASSERT_EQ(answer.status, 200) << answer.body;
        Json saved = json(answer)["womanB"];
        const auto child = Request::readDay(CampusClock().day(c.childDay), '-');
        EXPECT_EQ(Request::readDay(jsonText(saved, "lastBreastfeedingDate"), '-'), dayBeforeFirstBirthday(*child));
        // HR has no birthday of hers: late childbirth is not known.
        EXPECT_FALSE(saved.contains("isLateChildbirth"));
        EXPECT_EQ(saved["workid"], c.shift);
    }
}

// A filing keeps the columns the form fills in, each checked as the form and the
// filing's rules check it, in the form's order and with its messages; the rest is the
// server's. Dates are the pickers': a pregnancy day from today less nine months and 13
// days to today, a child's birthday from the day after a year ago to today.
TEST_F(WomenCareRoutesTest, AFilingIsRefusedUnlessEachColumnIsOneTheFormOffers) {
    using namespace std::chrono;
    const auto today = *Request::readDay(CampusClock().day(0), '-');
    const year_month back9 = year_month(today.year(), today.month()) - months(9);
    const year_month_day back9Day{back9.year(), back9.month(),
                                  std::min(today.day(), year_month_day_last(back9.year(), month_day_last(back9.month())).day())};
    const long long earliestPregnancy = -(sys_days(today) - (sys_days(back9Day) - days(13))).count();
    const long long earliestChild = -(sys_days(today) - sys_days(earliestChildBirthday(today))).count();
    const std::string photos = photosOf(mine), hers = photosOf(other);
    auto day = [](long long n) { return CampusClock().day(n); };
    struct Case {
        const char* what;
        Json filing;
        const char* refusal;  // empty: saved
    } cases[] = {
        {"child order 99", pregnancy(photos, {{"birthTimes", "99"}}), "請輸入正確的孩次"},
        {"no child order", pregnancy(photos, {{"birthTimes", ""}}), "請輸入正確的孩次"},
        {"child order 0", pregnancy(photos, {{"birthTimes", "0"}}), "請輸入正確的孩次"},
        {"child order 二", pregnancy(photos, {{"birthTimes", "二"}}), "請輸入正確的孩次"},
        {"child order 9 in spaces", pregnancy(photos, {{"birthTimes", " 9 "}}), ""},
        {"no area", pregnancy(photos, {{"areaNo", ""}}), "所在樓棟不能為空"},
        {"an area not in the tree", pregnancy(photos, {{"areaNo", "09"}}), "所在樓棟不存在！"},
        {"a building not in its area", pregnancy(photos, {{"areaNo", "02"}, {"loftNo", "L07"}}), "所在樓棟不存在！"},
        {"a floor not in its building", pregnancy(photos, {{"areaNo", "02"}, {"loftNo", "L05"}, {"floorNo", "F09"}}),
         "所在樓棟不存在！"},
        {"a building of another area", pregnancy(photos, {{"areaNo", "02"}, {"loftNo", "L01"}}), "所在樓棟不存在！"},
        {"a building in an area without any", pregnancy(photos, {{"areaNo", "03"}, {"loftNo", "L01"}, {"floorNo", ""}}),
         "所在樓棟不存在！"},
        {"a floor in a building without any", pregnancy(photos, {{"areaNo", "02"}, {"loftNo", "L06"}, {"floorNo", "F01"}}),
         "所在樓棟不存在！"},
        {"an area without buildings", pregnancy(photos, {{"areaNo", "03"}, {"loftNo", ""}, {"floorNo", ""}}), ""},
        {"type 9", pregnancy(photos, {{"applyType", "9"}}), "備案類別不能為空"},
        {"no pregnancy day", pregnancy(photos, {{"pregnancyDate", ""}}), "懷孕日期不能為空"},
        {"a pregnancy day in 2031", pregnancy(photos, {{"pregnancyDate", "2031-01-01T00:00:00"}}), "懷孕日期不正確！"},
        {"a pregnancy day tomorrow", pregnancy(photos, {{"pregnancyDate", day(1)}}), "懷孕日期不正確！"},
        {"a pregnancy day today", pregnancy(photos, {{"pregnancyDate", day(0)}}), ""},
        {"the earliest pregnancy day", pregnancy(photos, {{"pregnancyDate", day(earliestPregnancy)}}), ""},
        {"the day before it", pregnancy(photos, {{"pregnancyDate", day(earliestPregnancy - 1)}}), "懷孕日期不正確！"},
        {"no photos", pregnancy(""), "注:懷孕女工備案需上傳懷孕證明(B超)、結婚証、准生證、夫妻雙方戶口本；哺乳期女工備案需上傳出生證、結婚証、准生證"},
        {"another employee's photos", pregnancy(hers), "附件不存在或不是您的附件！"},
        {"a child born in 2031", nursing(hers, {{"childBirthday", "2031-01-01T00:00:00"}}), "小孩出生日期不正確！"},
        {"a child born tomorrow", nursing(hers, {{"childBirthday", day(1)}}), "小孩出生日期不正確！"},
        {"a child born on the earliest day", nursing(hers, {{"childBirthday", day(earliestChild)}}), ""},
        {"a child born the day before it", nursing(hers, {{"childBirthday", day(earliestChild - 1)}}), "小孩出生日期不正確！"},
        {"no child's birthday", nursing(hers, {{"childBirthday", ""}}), "小孩出生日期不能為空"},
        {"no shift", nursing(hers, {{"workClassNo", ""}}), "哺乳期班別不能為空"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool nursingFiling = jsonText(c.filing, "applyType") == "2";
        // A0004's rejected nursing filing takes the nursing rows, as an update.
        if (nursingFiling) c.filing["specialWomanApplyBId"] = 71101;
        // Each new filing with a group of its own: a group backs one live filing.
        if (jsonText(c.filing, "affixGroupNo") == photos) c.filing["affixGroupNo"] = photosOf(mine);
        Answer answer = save(nursingFiling ? update : insert, nursingFiling ? other : mine, c.filing);
        EXPECT_EQ(answer.status, *c.refusal ? 551 : 200) << answer.body;
        EXPECT_EQ(jsonText(json(answer), "errormessage"), c.refusal);
    }
}

// What the server keeps of a filing: its checked columns and its own; the server-owned
// columns and unknown keys of the body are not stored, as her list shows.
TEST_F(WomenCareRoutesTest, AFilingStoresItsCheckedColumnsAndTheServersOwnOnly) {
    const std::string photos = photosOf(mine);
    Json forged = pregnancy(photos, {{"birthTimes", "3"},
                                     {"expectedDateOfChildbirth", "2040-05-05T00:00:00"},
                                     {"specialWomanApplyStatus", "2"},
                                     {"rejectReason", "無"},
                                     {"applyDate", "2000-01-01T00:00:00"},
                                     {"applyDeptNo", "D999"},
                                     {"workPosition", "總經理"},
                                     {"lastBreastfeedingDate", "2099-01-01T00:00:00"},
                                     {"specialWomanFormNo", "SA1"},
                                     {"validDate", "2099-01-01T00:00:00"},
                                     {"padding", std::string(1 << 20, 'x')}});
    for (const char* path : {insert, update}) {
        SCOPED_TRACE(path);
        Answer answer = save(path, mine, forged);
        ASSERT_EQ(answer.status, 200) << answer.body.substr(0, 200);
        forged["specialWomanApplyBId"] = json(answer)["womanB"]["specialWomanApplyBId"];
        Json listed = json(call("hr/specialWomanApply_querySpecialWomanApply.action", mine))["womanBornBs"][0];
        EXPECT_EQ(listed["specialWomanApplyBId"], forged["specialWomanApplyBId"]);
        EXPECT_EQ(listed["birthTimes"], "3");
        EXPECT_EQ(listed["specialWomanApplyStatus"], "0");
        EXPECT_EQ(listed["applyDate"], CampusClock().day(0));
        EXPECT_EQ(listed["applyDeptNo"], "D100");
        EXPECT_EQ(listed["pregnancyDate"], CampusClock().day(-30));
        EXPECT_NE(jsonText(listed, "expectedDateOfChildbirth"), "2040-05-05T00:00:00");
        EXPECT_GT(jsonText(listed, "expectedDateOfChildbirth"), CampusClock().day(0));
        EXPECT_NE(jsonText(listed, "workPosition"), "總經理");
        EXPECT_NE(jsonText(listed, "specialWomanFormNo"), "SA1");
        for (const char* key : {"rejectReason", "lastBreastfeedingDate", "validDate", "padding"})
            EXPECT_FALSE(listed.contains(key)) << key;
    }
}

TEST_F(WomenCareRoutesTest, OnlyTheApplicantSetsAHeadBackToOpenFromOpenOrRejected) {
    struct Case {
        const char* who;
        long long head;
        const char* state;
        int status;
    } cases[] = {
        {"other", 72002, "0", 551},  // not hers
        {"mine", 72003, "0", 551},   // in sign-off
        {"mine", 72002, "S", 551},   // only back to open
        {"mine", 72002, "0", 200},   // rejected
        {"other", 72101, "0", 200},  // hers, rejected
    };
    for (const auto& c : cases)
        EXPECT_EQ(call(state, std::string(c.who) == "mine" ? mine : other,
                       Json{{"sepecialWomanApplyHId", c.head}, {"state", c.state}})
                      .status,
                  c.status)
            << c.who << " " << c.head << " " << c.state;
}

// The seeded nursing filings keep the nursing rule on whatever day the seed's days fall:
// filed after the child's birth, the last day of nursing the day before its first
// birthday, late childbirth as HR's birthday of the mother says (A0002 born 1993-09-20;
// HR has none of A0004's, so it is not known), a shift of the list on offer.
TEST_F(WomenCareRoutesTest, TheSeededNursingFilingsKeepTheNursingRule) {
    using namespace std::chrono;
    auto dayOf = [](const Json& filing, const char* key) { return Request::readDay(jsonText(filing, key), '-'); };
    std::set<std::string> shifts;
    const Json offered = json(call("hr/specialWomanApply_queryWomenWorkClass.action", mine));
    for (const Json& shift : offered["feedWorkClasses"]) shifts.insert(jsonText(shift, "workClassNo"));
    ASSERT_FALSE(shifts.empty());
    std::size_t checked = 0;
    for (const auto& [token, mother] : {std::pair{mine, std::optional(1993y / September / 20d)},
                                        std::pair{other, std::optional<year_month_day>()}}) {
        Json listed = json(call("hr/specialWomanApply_querySpecialWomanApply.action", token));
        for (const Json& filing : listed["womanFeedBs"]) {
            const std::string formNo = jsonText(filing, "specialWomanFormNo");
            SCOPED_TRACE(formNo);
            const auto child = dayOf(filing, "childBirthday"), filed = dayOf(filing, "applyDate"),
                       last = dayOf(filing, "lastBreastfeedingDate");
            ASSERT_TRUE(child && filed && last) << filing.dump();
            EXPECT_GE(sys_days(*filed), sys_days(*child));
            EXPECT_EQ(sys_days(*last), sys_days(dayBeforeFirstBirthday(*child)));
            EXPECT_TRUE(shifts.count(jsonText(filing, "workClassNo"))) << jsonText(filing, "workClassNo");
            EXPECT_EQ(jsonText(filing, "workid"), jsonText(filing, "workClassNo"));
            if (!mother) {
                EXPECT_FALSE(filing.contains("isLateChildbirth"));
                continue;
            }
            const year_month_day twentyFourth{mother->year() + years(24), mother->month(), mother->day()};
            EXPECT_EQ(jsonText(filing, "isLateChildbirth"), sys_days(*child) > sys_days(twentyFourth) ? "Y" : "N");
            ++checked;
        }
    }
    EXPECT_EQ(checked, 4u);  // A0002's four nursing filings
}

}  // namespace

namespace {

// An employee keeps at most ten filings she holds open (open, in sign-off, rejected): past
// them a new one is refused, saying so, until she deletes one; another employee has her own.
TEST_F(WomenCareRoutesTest, AnEmployeeKeepsTenOpenFilingsAtMost) {
    auto open = [&] { return sandbox->ledger().count("A0002", "open women's filings"); };
    ASSERT_EQ(open(), 3u);  // the seed's open one, rejected one and one in sign-off
    std::vector<long long> made;
    for (std::size_t held = open(); held < 10; ++held) {
        Answer added = save(insert, mine, pregnancy(photosOf(mine)));
        ASSERT_EQ(added.status, 200) << held << " " << added.body;
        made.push_back(jsonInt(json(added)["womanB"], "specialWomanApplyBId"));
    }
    EXPECT_EQ(open(), 10u);
    Answer refused = save(insert, mine, pregnancy(photosOf(mine)));
    EXPECT_EQ(refused.status, 551);
    EXPECT_EQ(jsonText(json(refused), "errormessage"), "未結案的備案已達10份，請待結案或刪除草稿後再新增！");
    EXPECT_EQ(open(), 10u);
    // Deleting one makes room for one.
    ASSERT_EQ(call("hr/specialWomanApply_deleteWomanApplyByBId.action", mine,
                   Json{{"sepecialWomanApplyBId", made.back()}})
                  .status,
              200);
    EXPECT_EQ(save(insert, mine, pregnancy(photosOf(mine))).status, 200);
    EXPECT_EQ(save(insert, mine, pregnancy(photosOf(mine))).status, 551);
    // A0004's filings are her own: one rejected, room for nine more.
    EXPECT_EQ(sandbox->ledger().count("A0004", "open women's filings"), 1u);
    const Answer hers = save(insert, other, nursing(photosOf(other)));
    EXPECT_EQ(hers.status, 200) << hers.body;
}

// Two saves at once over the wire while she holds nine filings: the application book
// counts and adds under one lock, so one is kept and the other refused, never eleven.
TEST_F(WomenCareRoutesTest, TwoSavesAtOnceKeepTheBoundOfOpenFilings) {
    ASSERT_TRUE(sandbox->start());
    const char* kind = "open women's filings";
    for (std::size_t held = sandbox->ledger().count("A0002", kind); held < 9; ++held)
        ASSERT_EQ(save(insert, mine, pregnancy(photosOf(mine))).status, 200);
    // What her own list shows held: open, in sign-off, rejected, waiting to be verified.
    auto heldFilings = [&] {
        Json lists = json(call("hr/specialWomanApply_querySpecialWomanApply.action", mine));
        std::size_t held = 0;
        for (const char* list : {"womanBornBs", "womanFeedBs"})
            for (const Json& filing : lists[list]) {
                const std::string state = jsonText(filing, "specialWomanApplyStatus");
                held += state.size() == 1 && std::string("0SXV").find(state) != std::string::npos ? 1 : 0;
            }
        return held;
    };
    ASSERT_EQ(heldFilings(), 9u);
    // Each with a group of its own: the bound, not the group, parts them.
    const std::string photos[2] = {photosOf(mine), photosOf(mine)};
    int statuses[2] = {0, 0};
    std::vector<std::thread> savers;
    for (int i = 0; i < 2; ++i)
        savers.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", sandbox->port());
            client.set_read_timeout(60, 0);
            auto answer = client.Post("/vlhb/hr/specialWomanApply_insertWomanApply.action", {{"token", mine}},
                                      Json{{"womanB", pregnancy(photos[i])}, {"deptNo", "D100"}}.dump(),
                                      "application/json");
            statuses[i] = test::answeredElseFail(answer, "a filing") ? answer->status : 0;
        });
    for (auto& saver : savers) saver.join();
    EXPECT_EQ(heldFilings(), 10u);
    std::multiset<int> answered(std::begin(statuses), std::end(statuses));
    EXPECT_EQ(answered, (std::multiset<int>{200, 551}));
}

}  // namespace
