#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data, its world seeded on the campus day a kind's row names.
class DraftsHoldNothingTest : public test::TwoEmployeesSandboxTest {
protected:
    void SetUp() override {}
    void open(const char* campus) {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), campus));
        TwoEmployeesSandboxTest::SetUp();
    }

public:
    std::string upload(const std::string& who) { return test::uploadPicture(*sandbox, tokens[who]); }
    // Where the signers' verdicts are written: no route of the applicant's writes them.
    ApplicationBook& applications() { return sandbox->applications(); }
    // Saves `body` on `path` as `who`: the record the answer names under `key`, or null when
    // refused.
    Json save(const std::string& who, const char* path, const char* key, const Json& body) {
        const auto saved = call(path, who, body);
        EXPECT_EQ(saved.status, 200) << saved.body;
        return json(saved)[key];
    }
    sandbox::Answer start(const std::string& who, const char* process, const Json& headId) {
        return call("workflow/workFlow_startProcessByFormNo.action", who,
                    Json{{"formNo", process}, {"vars", Json::object()}, {"userOrderId", headId},
                         {"modeles", test::signOffChain(*sandbox, tokens[who], process)}});
    }
protected:
    std::string stateOf(const std::string& who, const ApplicationKind& kind, const Json& headId) {
        auto stored = sandbox->applications().find(who, kind, headId.get<long long>(), kind.headField);
        return stored ? jsonText(*stored, kind.stateField) : "(gone)";
    }

    ManualClockScope clock;
};

// A kind whose start checks a repeat: its one subject (a day, an event), a draft of it as
// the form saves it, the other employee's record of it made live, and the words that
// refuse a start while a live record of hers holds it.
struct SubjectKind {
    const char* name;
    const char* campus;
    const ApplicationKind& kind;
    const char* process;
    std::function<Json(DraftsHoldNothingTest& test, const std::string& who)> draft;
    std::function<void(DraftsHoldNothingTest& test)> othersLive;
    std::function<std::string(const Json& live)> refusal;
};

Json leaveOn(const std::string& who, const char* day) {
    return Json{{"applyEmpNo", who},
                {"applyTypeValueDesc", "全天假"},
                {"leaveTypeValueDesc", "事假"},
                {"leaveStartTime", std::string(day) + "T08:00:00"},
                {"leaveEndTime", std::string(day) + "T17:30:00"},
                {"scheduleStartDate", std::string(day) + "T00:00:00"},
                {"scheduleEndDate", std::string(day) + "T00:00:00"},
                {"leaveReason", "家中有事"},
                {"agentEmpNo", who == "A0001" ? "A0002" : "A0001"}};
}

// A marriage to 趙建華, A0002's husband: her own gift for him (62101) is shipped open.
Json marriageGift(const std::string& photos) {
    return Json{{"cashType", "1"},
                {"spouseName", "趙建華"},
                {"spouseId", "440301199102143217"},
                {"registDate", CampusClock().day(-5)},
                {"appendix", photos}};
}

std::vector<SubjectKind> subjectKinds() {
    return {
        {"a 1-day 事假 on 2016-12-05", "2016-12-01T09:00:00", kLeaves, "HRM003-VLHB",
         [](DraftsHoldNothingTest& t, const std::string& who) {
             return t.save(who, "hr/LeaveApply_insertLeave.action", "leaveApplyB",
                           Json{{"leaveApplyB", leaveOn(who, "2016-12-05")}});
         },
         [](DraftsHoldNothingTest& t) {
             const Json hers = t.save("A0002", "hr/LeaveApply_insertLeave.action", "leaveApplyB",
                                      Json{{"leaveApplyB", leaveOn("A0002", "2016-12-05")}});
             const auto started = t.start("A0002", "HRM003-VLHB", hers["leaveApplyHId"]);
             EXPECT_EQ(started.status, 200) << started.body;
         },
         [](const Json& live) { return "該時段已有請假記錄" + jsonText(live, "leaveFormNo") + "，不能重複申請！"; }},
        {"a marriage gift for one spouse", "2027-03-10T10:00:00", kCashGifts, "HRM038-VLHB",
         [](DraftsHoldNothingTest& t, const std::string& who) {
             return t.save(who, "hr/cashgiftApply_insertCashgiftApply.action", "cashgiftB",
                           Json{{"cashgiftB", marriageGift(t.upload(who))}});
         },
         // Her performance keeps her own from being sent: her signer stands in for it.
         [](DraftsHoldNothingTest& t) {
             ASSERT_TRUE(t.applications().setStateOfHead("A0002", kCashGifts, 62101, "S"));
         },
         [](const Json&) { return std::string("此配偶已申請過結婚禮金，不能重複申請！"); }},
    };
}

// Two drafts of one subject are both saved, whatever another employee holds live; the
// first started goes to sign-off and the second's start is refused in words naming what
// holds it, until the first is rejected.
TEST_F(DraftsHoldNothingTest, OfTwoDraftsOfOneSubjectTheFirstStartedTakesIt) {
    for (const SubjectKind& k : subjectKinds()) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(open(k.campus));
        ASSERT_NO_FATAL_FAILURE(k.othersLive(*this));
        const Json first = k.draft(*this, "A0001"), second = k.draft(*this, "A0001");
        ASSERT_TRUE(first.is_object() && second.is_object()) << "a draft held its subject against another";
        const Json firstHead = first[k.kind.headField], secondHead = second[k.kind.headField];

        const auto started = start("A0001", k.process, firstHead);
        EXPECT_EQ(started.status, 200) << "a draft or another's live record held it: " << started.body;
        EXPECT_EQ(stateOf("A0001", k.kind, firstHead), "S");

        EXPECT_EQ(refusal(start("A0001", k.process, secondHead)), k.refusal(first));
        EXPECT_EQ(stateOf("A0001", k.kind, secondHead), "0");

        // Rejected by its signer, the first holds nothing: the second goes.
        ASSERT_TRUE(sandbox->applications().setStateOfHead("A0001", k.kind, firstHead.get<long long>(), "X"));
        const auto again = start("A0001", k.process, secondHead);
        EXPECT_EQ(again.status, 200) << again.body;
        EXPECT_EQ(stateOf("A0001", k.kind, secondHead), "S");
    }
}

}  // namespace
