#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

// A kind its own route sends on (submits), rather than a sign-off: that route's path and
// body for the record, the state it sets, and the list that shows the record.
struct SentOn {
    const char* path;
    std::function<Json(const Json& record)> body;
    const char* state;
    const char* listPath;
    const char* listKey;
};

// One kind: whose drafts race, at which campus instant, how a round's fresh draft is
// filed (the form as sent: null when the kind has no more to file), and the routes that
// save and delete it again, with the keys they name it by. A kind of the application
// book goes to sign-off; another is sent on by its own route.
struct RacedKind {
    const char* name;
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
    const ApplicationKind* kind = nullptr;
    const char* idField = nullptr;  // of a kind sent on: its record's id, head id and state
    const char* headField = nullptr;
    const char* stateField = nullptr;
    std::optional<SentOn> sentOn = std::nullopt;
    // What the `n`th save changes, for a kind that takes no save without a change.
    std::function<void(Json& record, int n)> changed = nullptr;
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
        {"leave", "A0001", "2016-12-01T09:00:00",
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
         "hr/LeaveApply_deleteLeave.action", "leaveApplyHId", 12, &kLeaves},
        {"card exception", "A0001", "2016-12-01T09:00:00",
         [](SignOffRaceTest& test, int round) -> Json {
             if (round >= static_cast<int>(std::size(kExceptions))) return nullptr;
             const OpenException& e = kExceptions[round];
             Json form{{"cardExceptApplyBId", e.id}, {"exceptionReason", "忘記刷卡"}, {e.actualKey, e.actual}};
             if (e.photos) form["affixGroupNo"] = test.photos("A0001");
             return form;
         },
         "hr/CardExceptApply_insertCardExcept.action", "cardExcept", "hr/CardExceptApply_updateCardExcept.action",
         "cardExceptApplyB", "hr/CardExceptApply_deleteCardExceptById.action", "cardExceptApplyBId", 4, &kCardExcepts},
        {"certificate", "A0001", "2016-12-01T09:00:00",
         [](SignOffRaceTest&, int) -> Json { return Json{{"certificateType", "2"}, {"certificateReason", "辦理簽證"}}; },
         "hr/certificateApply_insertCashgiftApply.action", "cerB", "hr/certificateApply_updateCertificateApply.action", "cerB",
         "hr/certificateApply_deleteCertificateApplyByBId.action", "certificateApplyBId", 12, &kCertificates},
        {"cash gift", "A0001", "2026-12-16T10:00:00",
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
         "hr/cashgiftApply_deleteCashgiftApplyByBId.action", "cashgiftApplyBId", 12, &kCashGifts},
        // One pregnancy in progress at a time: a round whose filing went to sign-off is
        // the last.
        {"women's filing", "A0002", "2026-12-16T10:00:00",
         [](SignOffRaceTest& test, int) -> Json {
             return Json{{"applyType", "1"}, {"birthTimes", "2"}, {"pregnancyDate", CampusClock().day(-30)},
                         {"areaNo", "01"}, {"loftNo", "L01"}, {"floorNo", "F02"}, {"affixGroupNo", test.photos("A0002")}};
         },
         "hr/specialWomanApply_insertWomanApply.action", "womanB", "hr/specialWomanApply_updateWomanApply.action", "womanB",
         "hr/specialWomanApply_deleteWomanApplyByBId.action", "sepecialWomanApplyBId", 6, &kWomenCareFilings},
        {"bed", "A0002", "2026-12-16T23:59:30",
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
         "party/womanZone_deleteRoomApplyInfoById.action", "roomApplyInfoId", 12, &kLoungeApplications},
        // One bank card change under way at a time: a round whose change was submitted is
        // the last.
        {"bank card", "A0002", "2026-12-16T10:00:00",
         [](SignOffRaceTest& test, int) -> Json {
             return Json{{"currentBankCardNo", "6013820000001234567"}, {"currentBankName", "中國銀行"},
                         {"currentBankCardOwner", "李美麗"}, {"affixGroupNo", test.photos("A0002")}};
         },
         "hr/DebitCardApply_insertDebitCard.action", "debitB", "hr/DebitCardApply_updateDebitCard.action", "debitB",
         "hr/DebitCardApply_deleteDebitCard.action", "debitCardApplyHId", 6, nullptr, "debitCardApplyHId",
         "debitCardApplyHId", "debitCardApplyStatus",
         SentOn{"hr/DebitCardApply_updateDebitCardState.action",
                [](const Json& r) { return Json{{"debitCardApplyHId", r["debitCardApplyHId"]}, {"state", "1"}}; }, "1",
                "hr/DebitCardApply_queryDebitCards.action", "debitCardApplyB"},
         [](Json& record, int n) {
             record["currentBankCardNo"] = n % 2 ? "6013820000001234567" : "6013820000007654321";
         }},
        {"personal data", "A0002", "2026-12-16T10:00:00",
         [](SignOffRaceTest& test, int) -> Json {
             return Json{{"applyType", "A"},
                         {"affixGroupNo", test.photos("A0002")},
                         {"changeFields", Json::array({{{"changedFieldNo", "EMP_NAME"}, {"currentValue", "王曉明"}}})}};
         },
         "hr/personalApply_savePersonalApplys.action", "personApplyB", "hr/personalApply_savePersonalApplys.action",
         "personApplyB", "hr/personalApply_deletePersonalApply.action", "personalInfoApplyBId", 8, nullptr,
         "personalInfoApplyBId", "personalInfoApplyHId", "personalInfoApplStatus",
         SentOn{"hr/personalApply_updateInfoEditApplyState.action",
                [](const Json& r) { return Json{{"personalInfoApplyHId", r["personalInfoApplyHId"]}, {"status", "V"}}; },
                "V", "hr/personalApply_queryPersonalApplys.action", "personApplyBs"}},
        {"contribution", "A0002", "2026-12-16T10:00:00",
         [](SignOffRaceTest&, int) -> Json {
             return Json{{"contributeInfoId", "T1"}, {"contributeType", "A"}, {"contributeName", "車間小記"},
                         {"contributeArticle", "交接班時確認設備已停機。"}, {"status", "0"}};
         },
         "hr/Contribute_saveContributeUserInfo.action", "contributeUserInfo", "hr/Contribute_saveContributeUserInfo.action",
         "contributeUserInfo", "hr/Contribute_delContributeInfo.action", "keyword", 8, nullptr, "userContributeId",
         "userContributeId", "status",
         SentOn{"hr/Contribute_submitContributeUserInfo.action",
                [](const Json& r) { return Json{{"userContributeId", r["userContributeId"]}}; }, "S",
                "hr/Contribute_queryContributeRecordByEmpNo.action", "contributeUserInfoList"}},
    };
}

TEST_F(SignOffRaceTest, AStartRacingSavesAndADeleteLeavesNoApplicationEditableOrGoneWithItsOrderOpen) {
    for (const RacedKind& raced : racedKinds()) {
        SCOPED_TRACE(raced.name);
        ASSERT_NO_FATAL_FAILURE(open(raced.instant));
        const ApplicationKind* kind = raced.kind;
        const std::string idField = kind ? kind->idField : raced.idField;
        const std::string headField = kind ? kind->headField : raced.headField;
        const std::string stateField = kind ? kind->stateField : raced.stateField;
        const std::string movedState = kind ? "S" : raced.sentOn->state;
        const std::string who = raced.who;
        const Json chain = kind ? test::signOffChain(*sandbox, tokens[who], kind->processCode) : Json();
        // The record of this head id as stored now; null when it is gone.
        const auto storedNow = [&](const Json& headId) -> Json {
            if (kind) {
                auto found = sandbox->applications().find(who, *kind, headId.is_number() ? headId.get<long long>() : -1,
                                                          kind->headField);
                return found ? *found : Json();
            }
            const Json listed = parseJson(call(raced.sentOn->listPath, who, Json{{"page", 1}, {"pageSize", 100}}).body)
                                    .value_or(Json());
            const Json* rows = jsonFind(listed, raced.sentOn->listKey);
            for (const Json& row : rows && rows->is_array() ? *rows : Json::array())
                if (jsonAsText(row[headField]) == jsonAsText(headId)) return row;
            return nullptr;
        };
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
            const Json headId = test::findAnywhere(parseJson(inserted.body).value_or(Json()), headField);
            const Json record = storedNow(headId);
            ASSERT_TRUE(record.is_object()) << inserted.body;
            const Json deleteBody{{raced.deleteKey, record[idField]}};
            std::atomic<int> saves{0};
            const auto saveAs = [&](Json stored) {
                if (raced.changed) raced.changed(stored, saves++);
                return call(raced.updatePath, who, Json{{raced.recordKey, stored}, {"deptNo", "D100"}});
            };
            // Her own draft saves again as it is: the racing saves are the form's own.
            const Answer again = saveAs(record);
            ASSERT_EQ(again.status, 200) << again.body;
            const auto start = [&] {
                const auto began = std::chrono::steady_clock::now();
                const Answer answer =
                    kind ? call("workflow/workFlow_startProcessByFormNo.action", who,
                                Json{{"formNo", kind->processCode}, {"vars", Json::object()}, {"userOrderId", headId},
                                     {"modeles", chain}})
                         : call(raced.sentOn->path, who, raced.sentOn->body(record));
                startTook = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
                return answer.status == 200;
            };
            // The delete falls at a different point of the start each round, across it.
            const auto deleteAfter = startTook * round / raced.rounds;
            const RaceOutcome outcome =
                raceTheStart(start, [&] { return saveAs(record).status == 200; },
                             [&] { return call(raced.deletePath, who, deleteBody).status == 200; }, deleteAfter);
            ++rounds;
            started += outcome.started;
            deleted += outcome.deleted;
            const Json now = storedNow(headId);
            if (outcome.started) {
                EXPECT_FALSE(outcome.deleted) << "both the start and the delete answered success";
                if (now.is_null()) {
                    ADD_FAILURE() << "moved on by the start's answer, and gone";
                } else {
                    EXPECT_EQ(jsonText(now, stateField.c_str()), movedState) << "moved on by the start's answer, and editable";
                    EXPECT_NE(saveAs(now).status, 200) << "a save after the start was taken";
                }
            } else if (now.is_null()) {
                if (kind) {
                    const Answer history =
                        call("workflow/workFlow_queryOrderInfoByUserOrderId.action", who, Json{{"userOrderId", headId}});
                    EXPECT_NE(history.status, 200) << "gone, and its order open: " << history.body;
                }
            } else {
                EXPECT_NE(jsonText(now, stateField.c_str()), movedState) << "moved on, the start refused";
            }
        }
        EXPECT_GT(rounds, 0);
        // Each round one of them wins: the start, or the delete before it.
        EXPECT_EQ(started + deleted, rounds) << "a round where neither the start nor the delete was taken";
    }
}

}  // namespace
