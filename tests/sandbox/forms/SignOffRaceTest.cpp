#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// Each kind of application that goes to sign-off, its draft saved and deleted by the
// applicant's other devices while its sign-off starts: each of them checks the state as
// it writes it, so whatever the order, an application in sign-off is neither editable nor
// gone, and no order is left open for one that never got there.
class SignOffRaceTest : public ::testing::Test {
public:
    void open(const char* instant) {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), instant));
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        for (const char* who : {"A0001", "A0002"}) tokens[who] = sandbox->issueSession(who);
    }
    Answer call(const std::string& path, const std::string& who, const Json& body) {
        return test::postToSandbox(*sandbox, path, tokens[who], body);
    }
    std::string photos(const std::string& who) { return test::uploadPicture(*sandbox, tokens[who]); }

    ManualClockScope clock;
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::map<std::string, std::string> tokens;
};

// The first value under `key` at any depth of `value`; null when none.
Json firstUnder(const Json& value, const std::string& key) {
    if (value.is_object()) {
        if (value.contains(key)) return value[key];
        for (const auto& [name, inner] : value.items())
            if (Json found = firstUnder(inner, key); !found.is_null()) return found;
    } else if (value.is_array()) {
        for (const Json& inner : value)
            if (Json found = firstUnder(inner, key); !found.is_null()) return found;
    }
    return nullptr;
}

// One kind: whose drafts race, at which campus instant, how a round's fresh draft is
// saved (the form as sent: null when the kind has no more to file), and the routes that
// save and delete it again, with the keys they name it by.
struct RacedKind {
    const char* name;
    const ApplicationKind* kind;
    const char* who;
    const char* instant;
    std::function<Json(SignOffRaceTest&, int round)> form;
    const char* insertPath;
    const char* insertKey;  // the key the form goes under in the insert's body
    const char* updatePath;
    const char* recordKey;  // the same of the update's
    const char* deletePath;
    const char* deleteKey;  // the parameter naming the record to delete
    int rounds;
};

struct RaceOutcome {
    bool started = false, deleted = false;
    int saves = 0;
};

// Starts the sign-off on one thread while four save the draft over and over until it
// answered (and a few times after), and one deletes it `deleteAfter` into the start.
RaceOutcome raceTheStart(const std::function<bool()>& start, const std::function<bool()>& save, const std::function<bool()>& remove,
             std::chrono::microseconds deleteAfter) {
    RaceOutcome outcome;
    std::atomic<bool> go{false}, startDone{false};
    std::atomic<int> saves{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        while (!go) std::this_thread::yield();
        outcome.started = start();
        startDone = true;
    });
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            while (!startDone)
                if (save()) ++saves;
            for (int after = 0; after < 3; ++after)
                if (save()) ++saves;
        });
    threads.emplace_back([&] {
        while (!go) std::this_thread::yield();
        std::this_thread::sleep_for(deleteAfter);
        outcome.deleted = remove();
    });
    go = true;
    for (auto& t : threads) t.join();
    outcome.saves = saves;
    return outcome;
}

// December 2016's working days from the 5th: a day holds one leave.
const char* const kLeaveDays[] = {"2016-12-05", "2016-12-06", "2016-12-07", "2016-12-08", "2016-12-09", "2016-12-12",
                                  "2016-12-13", "2016-12-14", "2016-12-15", "2016-12-16", "2016-12-19", "2016-12-20"};
// A0001's November 2016 exceptions not yet applied for, each with an actual time in its
// window: two start-of-shift and two end-of-shift, within the month's limits beside her
// seeded application.
struct OpenException {
    long long id;
    const char* actualKey;
    const char* actual;
    bool photos;
};
const OpenException kExceptions[] = {{7000, "actualComeTime", "2016-11-25T08:10:00", false},
                                 {7015, "actualGoTime", "2016-11-11T05:05:00", false},
                                 {7014, "actualComeTime", "2016-11-11T20:10:00", true},
                                 {7009, "actualGoTime", "2016-11-16T17:30:00", true}};
const char* const kChildren[] = {"王小華", "王小明", "王小紅", "王小剛", "王小麗", "王小強", "王小芳", "王小軍",
                                 "王小玲", "王小東", "王小萍", "王小峰"};

std::vector<RacedKind> racedKinds() {
    return {
        {"leave", &kLeaves, "A0001", "2016-12-01T09:00:00",
         [](SignOffRaceTest&, int round) -> Json {
             if (round >= static_cast<int>(std::size(kLeaveDays))) return nullptr;
             const std::string day = kLeaveDays[round];
             return Json{{"applyEmpNo", "A0001"},
                         {"applyTypeValueDesc", "全天假"},
                         {"leaveTypeValueDesc", "事假"},
                         {"leaveStartTime", day + "T08:00:00"},
                         {"leaveEndTime", day + "T17:30:00"},
                         {"scheduleStartDate", day + "T00:00:00"},
                         {"scheduleEndDate", day + "T00:00:00"},
                         {"leaveReason", "家中有事"},
                         {"agentEmpNo", "A0002"}};
         },
         "hr/LeaveApply_insertLeave.action", "leaveApplyB", "hr/LeaveApply_updateLeave.action", "leaveApplyB",
         "hr/LeaveApply_deleteLeave.action", "leaveApplyHId", 12},
        {"card exception", &kCardExcepts, "A0001", "2016-12-01T09:00:00",
         [](SignOffRaceTest& test, int round) -> Json {
             if (round >= static_cast<int>(std::size(kExceptions))) return nullptr;
             const OpenException& e = kExceptions[round];
             Json form{{"cardExceptApplyBId", e.id}, {"exceptionReason", "忘記刷卡"}, {e.actualKey, e.actual}};
             if (e.photos) form["affixGroupNo"] = test.photos("A0001");
             return form;
         },
         "hr/CardExceptApply_insertCardExcept.action", "cardExcept", "hr/CardExceptApply_updateCardExcept.action",
         "cardExceptApplyB", "hr/CardExceptApply_deleteCardExceptById.action", "cardExceptApplyBId", 4},
        {"certificate", &kCertificates, "A0001", "2016-12-01T09:00:00",
         [](SignOffRaceTest&, int) -> Json { return Json{{"certificateType", "2"}, {"certificateReason", "辦理簽證"}}; },
         "hr/certificateApply_insertCashgiftApply.action", "cerB", "hr/certificateApply_updateCertificateApply.action", "cerB",
         "hr/certificateApply_deleteCertificateApplyByBId.action", "certificateApplyBId", 12},
        {"cash gift", &kCashGifts, "A0001", "2026-12-16T10:00:00",
         [](SignOffRaceTest& test, int round) -> Json {
             if (round >= static_cast<int>(std::size(kChildren))) return nullptr;
             return Json{{"cashType", "2"},
                         {"spouseName", "陳美玲"},
                         {"spouseId", "440301199105061234"},
                         {"childrenName", kChildren[round]},
                         {"childrenBirthDate", CampusClock().day(-30 - round)},
                         {"childrenBirthno", "BN20261200" + std::to_string(10 + round)},
                         {"appendix", test.photos("A0001")}};
         },
         "hr/cashgiftApply_insertCashgiftApply.action", "cashgiftB", "hr/cashgiftApply_updateCashgift.action", "cashgiftB",
         "hr/cashgiftApply_deleteCashgiftApplyByBId.action", "cashgiftApplyBId", 12},
        // One pregnancy in progress at a time: a round whose filing went to sign-off is
        // the last.
        {"women's filing", &kWomenCareFilings, "A0002", "2026-12-16T10:00:00",
         [](SignOffRaceTest& test, int) -> Json {
             return Json{{"applyType", "1"}, {"birthTimes", "2"}, {"pregnancyDate", CampusClock().day(-30)},
                         {"areaNo", "01"}, {"loftNo", "L01"}, {"floorNo", "F02"}, {"affixGroupNo", test.photos("A0002")}};
         },
         "hr/specialWomanApply_insertWomanApply.action", "womanB", "hr/specialWomanApply_updateWomanApply.action", "womanB",
         "hr/specialWomanApply_deleteWomanApplyByBId.action", "sepecialWomanApplyBId", 6},
        {"bed", &kLoungeApplications, "A0002", "2026-12-16T23:59:30",
         [](SignOffRaceTest& test, int round) -> Json {
             return Json{{"specialWomanBedId", 113},
                         {"specialBeginDate", CampusClock().day(100 + 3 * round)},
                         {"specialEndDate", CampusClock().day(101 + 3 * round)},
                         {"state", "0"},
                         {"applyType", "1"},
                         {"empNo", "A0002"},
                         {"applyFile", test.photos("A0002")}};
         },
         "party/womanZone_saveBedApply.action", "apply", "party/womanZone_saveBedApply.action", "apply",
         "party/womanZone_deleteRoomApplyInfoById.action", "roomApplyInfoId", 12},
    };
}

TEST_F(SignOffRaceTest, AStartRacingSavesAndADeleteLeavesNoApplicationEditableOrGoneWithItsOrderOpen) {
    for (const RacedKind& raced : racedKinds()) {
        SCOPED_TRACE(raced.name);
        ASSERT_NO_FATAL_FAILURE(open(raced.instant));
        const ApplicationKind& kind = *raced.kind;
        const std::string who = raced.who;
        const Json chain = test::signOffChain(*sandbox, tokens[who], kind.processCode);
        std::chrono::microseconds startTook{0};
        int rounds = 0, started = 0, deleted = 0;
        for (int round = 0; round < raced.rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const Json form = raced.form(*this, round);
            if (form.is_null()) break;
            const Answer inserted = call(raced.insertPath, who, Json{{raced.insertKey, form}, {"deptNo", "D100"}});
            // A kind that files one in progress at a time has none to file once one went on.
            if (inserted.status != 200 && rounds > 0) break;
            ASSERT_EQ(inserted.status, 200) << inserted.body;
            const Json saved = firstUnder(parseJson(inserted.body).value_or(Json()), kind.headField);
            const long long headId = saved.is_number() ? saved.get<long long>() : -1;
            auto stored = sandbox->applications().find(who, kind, headId, kind.headField);
            ASSERT_TRUE(stored) << inserted.body;
            const Json record = *stored;
            const Json deleteBody{{raced.deleteKey, record[kind.idField]}};
            const auto save = [&] {
                return call(raced.updatePath, who, Json{{raced.recordKey, record}, {"deptNo", "D100"}}).status == 200;
            };
            // Her own draft saves again as it is: the racing saves are the form's own.
            ASSERT_TRUE(save()) << call(raced.updatePath, who, Json{{raced.recordKey, record}, {"deptNo", "D100"}}).body;
            const auto start = [&] {
                const auto began = std::chrono::steady_clock::now();
                const bool took = call("workflow/workFlow_startProcessByFormNo.action", who,
                                       Json{{"formNo", kind.processCode},
                                            {"vars", Json::object()},
                                            {"userOrderId", headId},
                                            {"modeles", chain}})
                                      .status == 200;
                startTook = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
                return took;
            };
            // The delete falls at a different point of the start each round, across it.
            const auto deleteAfter = startTook * round / raced.rounds;
            const RaceOutcome outcome = raceTheStart(start, save, [&] { return call(raced.deletePath, who, deleteBody).status == 200; },
                                         deleteAfter);
            ++rounds;
            started += outcome.started;
            deleted += outcome.deleted;
            const auto now = sandbox->applications().find(who, kind, headId, kind.headField);
            const Answer history =
                call("workflow/workFlow_queryOrderInfoByUserOrderId.action", who, Json{{"userOrderId", headId}});
            if (outcome.started) {
                EXPECT_FALSE(outcome.deleted) << "both the start and the delete answered success";
                if (!now) {
                    ADD_FAILURE() << "in sign-off by the start's answer, and gone";
                } else {
                    EXPECT_EQ(jsonText(*now, kind.stateField), "S") << "in sign-off by the start's answer, and editable";
                    EXPECT_NE(call(raced.updatePath, who, Json{{raced.recordKey, *now}, {"deptNo", "D100"}}).status, 200)
                        << "a save after the start was taken";
                }
            } else if (!now) {
                EXPECT_NE(history.status, 200) << "gone, and its order open: " << history.body;
            } else {
                EXPECT_NE(jsonText(*now, kind.stateField), "S") << "in sign-off, the start refused";
            }
        }
        EXPECT_GT(rounds, 0);
        // Seen across the rounds: the start won some and the delete others.
        EXPECT_GT(started + deleted, 0) << rounds << " rounds, neither the start nor the delete ever taken";
    }
}

}  // namespace
