#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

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
    Answer added = save(insert, mine, Json{{"applyType", "1"}, {"applyEmpNo", "A0001"}, {"birthTimes", "2"},
                                           {"specialWomanApplyStatus", "2"}});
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
    EXPECT_EQ(save(update, mine, Json{{"specialWomanApplyBId", 71003}, {"applyType", "2"}}).status, 551);
    EXPECT_EQ(save(insert, "", Json{{"applyType", "1"}}).status, 550);
}

// A form number goes only to a filing that was stored: refused inserts use up none.
TEST_F(WomenCareRoutesTest, ARefusedInsertUsesUpNoFormNumber) {
    auto number = [&](const Answer& a) { return jsonInt(json(a)["womanB"], "specialWomanApplyBId", -1); };
    Answer first = save(insert, mine, Json{{"applyType", "1"}, {"birthTimes", "2"}});
    ASSERT_EQ(first.status, 200) << first.body;
    // Her nursing filing in sign-off bars a second; a nursing filing needs a shift on offer.
    EXPECT_EQ(save(insert, mine, Json{{"applyType", "2"}, {"childBirthday", CampusClock().day(-10)}, {"workClassNo", "W01"}})
                  .status,
              551);
    EXPECT_EQ(save(insert, other, Json{{"applyType", "2"}, {"childBirthday", CampusClock().day(-10)}, {"workClassNo", "W09"}})
                  .status,
              551);
    Answer second = save(insert, mine, Json{{"applyType", "1"}, {"birthTimes", "2"}});
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(number(second), number(first) + 1);
    EXPECT_EQ(jsonText(json(second)["womanB"], "formNo"), "SA" + std::to_string(number(second)));
}

// One filing in progress per type: the server refuses a second, whether or not the form
// knew of the first.
TEST_F(WomenCareRoutesTest, ASecondFilingOfATypeInProgressIsRefused) {
    Answer nursing = save(insert, mine, Json{{"applyType", "2"}, {"childBirthday", CampusClock().day(-10)}});
    EXPECT_EQ(nursing.status, 551);
    EXPECT_NE(nursing.body.find("已有哺乳備案記錄在申請中！"), std::string::npos);
    // A0004's only pregnancy filing has no state yet (not handled): that is in progress too.
    Answer pregnancy = save(insert, other, Json{{"applyType", "1"}, {"birthTimes", "1"}});
    EXPECT_EQ(pregnancy.status, 551);
    EXPECT_NE(pregnancy.body.find("已有懷孕備案記錄在申請中！"), std::string::npos);
    // Her rejected nursing filing is hers to change.
    EXPECT_EQ(save(update, other, Json{{"specialWomanApplyBId", 71101}, {"applyType", "2"},
                                       {"childBirthday", CampusClock().day(-10)}, {"workClassNo", "W01"}})
                  .status,
              200);
}

// A nursing filing's last day, late childbirth and shift are the server's: from the
// child's birthday, HR's birthday of the mother and the shifts it offers.
TEST_F(WomenCareRoutesTest, TheNursingFiguresAreTheServersOwn) {
    struct Case {
        const char* child;
        const char* shift;
        const char* lastDay;  // empty: refused
    } cases[] = {
        {"2026-06-15T00:00:00", "W01", "2027-06-14T00:00:00"},
        {"2026-03-01T00:00:00", "W02", "2027-02-28T00:00:00"},
        {"2027-03-01T00:00:00", "W01", "2028-02-29T00:00:00"},
        {"2026-01-01T00:00:00", "W01", "2026-12-31T00:00:00"},
        {"2026-06-15T00:00:00", "W09", ""},  // no such shift on offer
        {"2026-06-15T00:00:00", "", ""},
        {"", "W01", ""},
    };
    for (const auto& c : cases) {
        // The claims of the body go nowhere.
        Json filing{{"specialWomanApplyBId", 71101}, {"applyType", "2"}, {"childBirthday", c.child},
                    {"workClassNo", c.shift}, {"workid", "W77"}, {"lastBreastfeedingDate", "2099-01-01T00:00:00"},
                    {"isLateChildbirth", "Y"}};
        Answer answer = save(update, other, filing);
        if (std::string(c.lastDay).empty()) {
            EXPECT_EQ(answer.status, 551) << c.child << " " << c.shift;
            continue;
        }
        ASSERT_EQ(answer.status, 200) << c.child << ": " << answer.body;
        Json saved = json(answer)["womanB"];
        EXPECT_EQ(saved["lastBreastfeedingDate"], c.lastDay) << c.child;
        // HR has no birthday of hers: late childbirth is not known.
        EXPECT_FALSE(saved.contains("isLateChildbirth")) << c.child;
        EXPECT_EQ(saved["workid"], c.shift) << c.child;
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
            const year_month_day dayBefore =
                child->day() != 1d ? year_month_day{child->year() + years(1), child->month(), child->day() - days(1)}
                : child->month() == January ? year_month_day{child->year(), December, 31d}
                                            : year_month_day{year_month_day_last{child->year() + years(1),
                                                                                 month_day_last{child->month() - months(1)}}};
            EXPECT_EQ(sys_days(*last), sys_days(dayBefore));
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
