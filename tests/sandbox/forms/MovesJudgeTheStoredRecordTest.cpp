#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "sandbox/BookSteps.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/ClientErrors.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kStartPath = "workflow/workFlow_startProcessByFormNo.action";

// An answer over the wire: its status (0 when none came back, and the test fails saying
// why) and its JSON.
struct Reply {
    int status = 0;
    Json body;
    std::string refusal() const { return status == 551 ? jsonText(body, "errormessage") : std::string(); }
};

// A start of a sign-off as her form posts it: whose application, its process and head id,
// and the chain of signers.
struct SignOffRequest {
    std::string who, process;
    long long head = -1;
    Json chain;
};

// The sandbox on its shipped data, serving on loopback at a campus instant; each employee
// calls it with her own token, each call on a connection of its own, so that calls from
// several threads race as the app's devices do.
class MovesOverTheWireTest : public ::testing::Test {
public:
    void open(const char* instant) {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), instant));
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        sandbox->setRequestLog([](const std::string&) {});
        ASSERT_TRUE(sandbox->start());
        for (const char* who : {"A0001", "A0002", "A0004"}) tokens[who] = sandbox->issueSession(who);
    }
    Reply post(const std::string& who, const std::string& path, const Json& body) {
        httplib::Client client("127.0.0.1", sandbox->port());
        client.set_read_timeout(60, 0);
        auto r = client.Post(("/vlhb/" + path).c_str(), {{"token", tokens[who]}}, body.dump(), "application/json");
        if (!test::answeredElseFail(r, "POST /vlhb/" + path)) return {};
        return {r->status, parseJson(r->body).value_or(Json())};
    }
    // Adds one picture to `who`'s `group` (a new group when none is named): the group's
    // number, empty when the upload was refused.
    std::string upload(const std::string& who, const std::string& group = "") {
        httplib::Client client("127.0.0.1", sandbox->port());
        client.set_read_timeout(60, 0);
        httplib::MultipartFormDataItems items{{"files", test::samplePicture(), "照片.jpg", "image/jpeg"}};
        if (!group.empty()) items.push_back({"affixGroupNo", group, "", ""});
        auto r = client.Post("/vlhb/hr/permissionImgUpload.action", {{"token", tokens[who]}}, items);
        if (!test::answeredElseFail(r, "an upload") || r->status != 200) return {};
        return jsonText(parseJson(r->body).value_or(Json::object()), "affixGroupNo");
    }
    Json photosOf(const std::string& who, const std::string& group) {
        Json files = post(who, "hr/queryAffix.action", Json{{"affixGroupNo", group}}).body["fileInfoList"];
        return files.is_array() ? files : Json::array();
    }
    // Deletes the group's photos one by one, as the panel does: how many went.
    int removePhotos(const std::string& who, const std::string& group) {
        int removed = 0;
        for (const Json& file : photosOf(who, group))
            removed += post(who, "hr/deleteImg.action", Json{{"keyword", file["affixId"]}}).status == 200;
        return removed;
    }
    Json chainOf(const std::string& who, const std::string& process) {
        return test::signOffChain(*sandbox, tokens[who], process);
    }
    Reply start(const SignOffRequest& s) {
        return post(s.who, kStartPath,
                    Json{{"formNo", s.process}, {"vars", Json::object()}, {"userOrderId", s.head}, {"modeles", s.chain}});
    }
    Reply start(const std::string& who, const std::string& process, long long headId) {
        return start({who, process, headId, chainOf(who, process)});
    }
    std::optional<Json> storedLeave(const std::string& who, long long headId) {
        return sandbox->applications().find(who, kLeaves, headId);
    }

    ManualClockScope clock;
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::map<std::string, std::string> tokens;
};

// Runs `move` on one thread while each of `others` runs on its own, all let go at once;
// `others` are told (`moveDone`) once the move has answered, and stop by themselves.
void race(const std::function<void()>& move, const std::vector<std::function<void(const std::atomic<bool>& moveDone)>>& others) {
    std::atomic<bool> go{false}, moveDone{false};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        while (!go) std::this_thread::yield();
        move();
        moveDone = true;
    });
    for (const auto& other : others)
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            other(moveDone);
        });
    go = true;
    for (auto& t : threads) t.join();
}

// A leave as the form sends it: a whole-day leave from `first` to `last`, or, with
// `hourTo`, a morning hour leave on `first` from the shift's start to that hour.
Json leaveForm(const std::string& who, const char* leaveClass, const std::string& first, const std::string& last,
               const char* hourTo = nullptr) {
    Json leave{{"applyEmpNo", who},
               {"applyTypeValueDesc", hourTo ? "上半天小時假" : "全天假"},
               {"leaveTypeValueDesc", leaveClass},
               {"leaveStartTime", first + "T08:00:00"},
               {"leaveEndTime", hourTo ? first + "T" + hourTo : last + "T17:30:00"},
               {"scheduleStartDate", first + "T00:00:00"},
               {"scheduleEndDate", (hourTo ? first : last) + "T00:00:00"},
               {"leaveReason", "家中有事"},
               {"agentEmpNo", who == "A0001" ? "A0002" : "A0001"}};
    return leave;
}

// Live leaves (in sign-off or beyond, until HR closes them) as the balance counts them.
bool isLive(const Json& leave) {
    const std::string state = jsonText(leave, "leaveApplyStatus");
    return state == "S" || state == "1" || state == "2" || state == "3";
}

// Her sign-off starts race saves of the same draft that change what the start checks:
// days that fit her balance only while her other draft, whose start races too, holds none;
// an hour onto her live leave. Whatever the order, the start judges the leave as stored as
// it moves it: no class past its balance, no two live leaves on one hour, a leave in
// sign-off keeps its rules, and a save after the start is refused. Each round in a server
// of its own.
TEST_F(MovesOverTheWireTest, SavesRacingALeavesStartNeverTakeItPastTheBalanceOrOntoHerLiveLeave) {
    constexpr const char* kOverBalance = "所請天數超出剩餘假期，不能提交！";
    struct Race {
        const char* name;
        const char* who;
        // Files what a round needs before its draft: the id of her other draft whose start
        // races too, or 0.
        std::function<long long()> prepare;
        // Round `n`'s draft as the form fills it, and the same draft as the racing saves
        // change it to.
        std::function<Json(int n)> draft, broken;
        // The changed draft never goes (else it goes unless her other draft took its days).
        bool brokenNeverGoes;
    };
    const char* const marchDays[] = {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05", "2027-03-08"};
    const char* const octoberDays[] = {"2027-10-21", "2027-10-22", "2027-10-25", "2027-10-26", "2027-10-27", "2027-10-28"};
    auto saved = [&](const std::string& who, const Json& form, double days) -> long long {
        const Json leave = post(who, "hr/LeaveApply_insertLeave.action", Json{{"leaveApplyB", form}}).body["leaveApplyB"];
        EXPECT_EQ(jsonDouble(leave, "applyDays", -1), days) << leave.dump();
        return jsonInt(leave, "leaveApplyHId", -1);
    };
    auto personalLeft = [&](const std::string& who) {
        const Json balance = post(who, "au/employeeSearch_queryEmployeeHoliday.action", Json{{"year", 2027}}).body;
        return std::stod(jsonText(balance["employeeHoliday"], "absenceLeaveSurplus", "-1"));
    };
    const Race races[] = {
        // 事假 of 2027 left for A0001: her other draft of 6 days, and ten in July that fit
        // beside a day of March but not beside the six.
        {"ten days of 事假 that fit only while her six-day draft holds none", "A0001",
         [&]() -> long long {
             const double left = personalLeft("A0001");
             EXPECT_TRUE(left >= 10 && left < 16) << left;
             return saved("A0001", leaveForm("A0001", "事假", "2027-06-01", "2027-06-08"), 6);
         },
         [&](int n) { return leaveForm("A0001", "事假", marchDays[n], marchDays[n]); },
         [](int) { return leaveForm("A0001", "事假", "2027-07-05", "2027-07-16"); }, false},
        // A0002's live hour leave, under which the racing saves put her draft.
        {"an hour onto her live leave", "A0002",
         [&]() -> long long {
             const long long held = saved("A0002", leaveForm("A0002", "事假", "2027-10-20", "", "09:00:00"), 0.125);
             EXPECT_EQ(start("A0002", "HRM003-VLHB", held).status, 200);
             return 0;
         },
         [&](int n) { return leaveForm("A0002", "事假", octoberDays[n], "", "09:00:00"); },
         [](int) { return leaveForm("A0002", "事假", "2027-10-20", "", "09:00:00"); }, true},
    };
    for (const Race& r : races) {
        SCOPED_TRACE(r.name);
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE("round " + std::to_string(n));
            ASSERT_NO_FATAL_FAILURE(open("2026-12-16T10:00:00"));
            const long long rival = r.prepare();
            ASSERT_GE(rival, 0);
            const Json draft = post(r.who, "hr/LeaveApply_insertLeave.action", Json{{"leaveApplyB", r.draft(n)}}).body;
            const long long id = jsonInt(draft["leaveApplyB"], "leaveApplyHId", -1);
            ASSERT_GT(id, 0) << draft.dump();
            Json good = r.draft(n), bad = r.broken(n);
            good["leaveApplyHId"] = bad["leaveApplyHId"] = id;
            // Her own draft saves again, changed and back: the app's own flow is never refused.
            for (const Json& form : {bad, good})
                ASSERT_EQ(post(r.who, "hr/LeaveApply_updateLeave.action", Json{{"leaveApplyB", form}}).status, 200);
            Reply answer, rivalAnswer;
            std::vector<std::function<void(const std::atomic<bool>&)>> others;
            for (int s = 0; s < 4; ++s)
                others.push_back([&, s](const std::atomic<bool>& done) {
                    // Bounded: the start answers within a few hundred saves on any machine.
                    for (int i = 0; i < 400 && !done; ++i)
                        post(r.who, "hr/LeaveApply_updateLeave.action", Json{{"leaveApplyB", (i + s) % 2 ? bad : good}});
                });
            if (rival) others.push_back([&](const std::atomic<bool>&) { rivalAnswer = start(r.who, "HRM003-VLHB", rival); });
            race([&] { answer = start(r.who, "HRM003-VLHB", id); }, others);
            const auto stored = storedLeave(r.who, id);
            ASSERT_TRUE(stored);
            const bool wentAsChanged = answer.status == 200 &&
                                       jsonText(*stored, "scheduleStartDate") == jsonText(bad, "scheduleStartDate");
            if (rival) {
                // Her other draft goes unless this one went with days that leave it no room.
                EXPECT_EQ(rivalAnswer.refusal(), wentAsChanged ? kOverBalance : "") << rivalAnswer.body.dump();
            }
            if (answer.status == 200) {
                EXPECT_EQ(jsonText(*stored, "leaveApplyStatus"), "S");
                if (r.brokenNeverGoes)
                    EXPECT_FALSE(wentAsChanged) << "went to sign-off as it did not stand: " << stored->dump();
                EXPECT_EQ(post(r.who, "hr/LeaveApply_updateLeave.action", Json{{"leaveApplyB", bad}}).refusal(),
                          "表單已提交簽核，不能修改！");
            } else {
                EXPECT_FALSE(answer.refusal().empty()) << answer.body.dump();
                EXPECT_NE(jsonText(*stored, "leaveApplyStatus"), "S");
                // Mended, her leave goes.
                ASSERT_EQ(post(r.who, "hr/LeaveApply_updateLeave.action", Json{{"leaveApplyB", good}}).status, 200);
                const Reply again = start(r.who, "HRM003-VLHB", id);
                EXPECT_EQ(again.status, 200) << again.body.dump();
            }
            // Afterwards no live leave breaks a rule: no class of 2027 past its balance, no
            // two live leaves on one hour.
            const Json balance =
                post(r.who, "au/employeeSearch_queryEmployeeHoliday.action", Json{{"year", 2027}}).body["employeeHoliday"];
            for (const char* left : {"annualLeaveDaysSurplus", "sickLeaveDaysSurplus", "absenceLeaveSurplus"})
                EXPECT_GE(std::stod(jsonText(balance, left, "0")), 0) << left << " " << balance.dump();
            std::vector<Json> live;
            sandbox->applications().forEach(r.who, kLeaves, [&](const Json& leave) {
                if (isLive(leave)) live.push_back(leave);
            });
            for (std::size_t i = 0; i < live.size(); ++i)
                for (std::size_t j = i + 1; j < live.size(); ++j)
                    EXPECT_FALSE(jsonText(live[i], "leaveStartTime") < jsonText(live[j], "leaveEndTime") &&
                                 jsonText(live[j], "leaveStartTime") < jsonText(live[i], "leaveEndTime"))
                        << "two live leaves on one hour: " << live[i].dump() << " " << live[j].dump();
        }
    }
}

// A move that needs photos: how a fresh record holding the photos of `group` is filed (its
// id for the move), the move itself, and the words that refuse it without its photos.
struct PhotoMove {
    const char* name;
    const char* who;
    std::function<Json(MovesOverTheWireTest& test, const std::string& group, int n)> file;
    std::function<Reply(MovesOverTheWireTest& test, const Json& filed)> move;
    const char* refusal;
    // Its rounds: one for a kind she moves on one at a time.
    int rounds = 6;
};

// A0002's change of her personal data of `kind`, one entry, sent on as `status`: the
// kinds whose papers are verified need photos.
PhotoMove personalChange(const char* name, const char* kind, const char* field, const char* value, const char* status) {
    return {name, "A0002",
            [=](MovesOverTheWireTest& base, const std::string& group, int) {
                Json apply{{"applyType", kind}, {"affixGroupNo", group},
                           {"changeFields", Json::array({{{"changedFieldNo", field}, {"currentValue", value}}})}};
                return base.post("A0002", "hr/personalApply_savePersonalApplys.action", Json{{"personApplyB", apply}})
                    .body["personApplyB"];
            },
            [=](MovesOverTheWireTest& base, const Json& apply) {
                return base.post("A0002", "hr/personalApply_updateInfoEditApplyState.action",
                                 Json{{"personalInfoApplyHId", apply["personalInfoApplyHId"]}, {"status", status}});
            },
            "請上傳所需附件"};
}

std::vector<PhotoMove> photoMoves() {
    return {
        {"a sick leave's start", "A0002",
         [](MovesOverTheWireTest& base, const std::string& group, int n) {
             Json form = leaveForm("A0002", "病假", "2027-11-0" + std::to_string(n + 1), "2027-11-0" + std::to_string(n + 1));
             form["affixGroupNo"] = group;
             return base.post("A0002", "hr/LeaveApply_insertLeave.action", Json{{"leaveApplyB", form}}).body["leaveApplyB"];
         },
         [](MovesOverTheWireTest& base, const Json& leave) {
             return base.start("A0002", "HRM003-VLHB", jsonInt(leave, "leaveApplyHId", -1));
         },
         "此假別需上傳附件，請先上傳附件！", 5},
        {"a cash gift's start", "A0001",
         [](MovesOverTheWireTest& base, const std::string& group, int n) {
             const char* const children[] = {"王小華", "王小明", "王小紅", "王小剛", "王小麗", "王小強"};
             Json gift{{"cashType", "2"}, {"spouseName", "陳美玲"}, {"spouseId", "440301199105061234"},
                       {"childrenName", children[n]}, {"childrenBirthDate", CampusClock().day(-30 - n)},
                       {"childrenBirthno", "BN20261200" + std::to_string(10 + n)}, {"appendix", group}};
             return base.post("A0001", "hr/cashgiftApply_insertCashgiftApply.action", Json{{"cashgiftB", gift}})
                 .body["cashgiftB"];
         },
         [](MovesOverTheWireTest& base, const Json& gift) {
             return base.start("A0001", "HRM038-VLHB", jsonInt(gift, "cashgiftApplyHId", -1));
         },
         "請先上傳所需照片!"},
        {"a bank card change's submit", "A0002",
         [](MovesOverTheWireTest& base, const std::string& group, int) {
             Json card{{"currentBankCardNo", "6013820000001234567"}, {"currentBankName", "中國銀行"},
                       {"currentBankCardOwner", "李美麗"}, {"affixGroupNo", group}};
             return base.post("A0002", "hr/DebitCardApply_insertDebitCard.action", Json{{"debitB", card}}).body["debitB"];
         },
         [](MovesOverTheWireTest& base, const Json& card) {
             return base.post("A0002", "hr/DebitCardApply_updateDebitCardState.action",
                              Json{{"debitCardApplyHId", card["debitCardApplyHId"]}, {"state", "1"}});
         },
         "請先上傳所需圖片", 1},
        personalChange("a name change sent on to be verified (\"V\")", "A", "EMP_NAME", "王曉明", "V"),
        personalChange("a marriage change submitted (\"1\")", "C", "PARTNER_NAME", "王大同", "1"),
        {"a photo contribution's submit", "A0002",
         [](MovesOverTheWireTest& base, const std::string& group, int) {
             Json record{{"contributeInfoId", "T2"}, {"contributeType", "B"}, {"contributeName", "銀杏"},
                         {"contributeDesc", "銀杏大道"}, {"photoPlace", "北門"},
                         {"photoDate", "2026-10-01T00:00:00"}, {"affixGroupNo", group}};
             return base.post("A0002", "hr/Contribute_saveContributeUserInfo.action", Json{{"contributeUserInfo", record}})
                 .body["contributeUserInfo"];
         },
         [](MovesOverTheWireTest& base, const Json& record) {
             return base.post("A0002", "hr/Contribute_submitContributeUserInfo.action",
                              Json{{"userContributeId", record["userContributeId"]}});
         },
         "請上傳附件！"},
    };
}

// The last photo of a record's group deleted while the record moves on (a start of its
// sign-off, a submit, a send-on): the check of the photos and their freeze are one step,
// so either the delete lands first and the move is refused in its form's words, leaving
// the group open to be filled again and the record moved then, or the move lands first
// and the photo stays, frozen. No record moved on ever holds an empty group.
TEST_F(MovesOverTheWireTest, ThePhotoARecordMovesWithIsDeletedBeforeTheMoveOrNotAtAll) {
    for (const PhotoMove& m : photoMoves()) {
        SCOPED_TRACE(m.name);
        ASSERT_NO_FATAL_FAILURE(open("2026-12-16T10:00:00"));
        for (int n = 0; n < m.rounds; ++n) {
            SCOPED_TRACE("round " + std::to_string(n));
            const std::string group = upload(m.who);
            ASSERT_FALSE(group.empty());
            const Json filed = m.file(*this, group, n);
            ASSERT_TRUE(filed.is_object()) << filed.dump();
            const Json photo = photosOf(m.who, group).at(0);
            Reply moved;
            bool deleted = false;
            race([&] { moved = m.move(*this, filed); },
                 {[&](const std::atomic<bool>&) {
                     deleted = post(m.who, "hr/deleteImg.action", Json{{"keyword", photo.value("affixId", Json())}}).status == 200;
                 }});
            const std::size_t left = photosOf(m.who, group).size();
            if (moved.status == 200) {
                EXPECT_FALSE(deleted) << "moved on, and its photo deleted";
                EXPECT_EQ(left, 1u) << "moved on without its photo";
                EXPECT_NE(post(m.who, "hr/deleteImg.action", Json{{"keyword", photo.value("affixId", Json())}}).status, 200)
                    << "a photo of a record moved on deleted";
                EXPECT_TRUE(upload(m.who, group).empty()) << "a photo added to a record moved on";
                continue;
            }
            EXPECT_TRUE(deleted) << moved.body.dump();
            EXPECT_EQ(moved.refusal(), m.refusal);
            EXPECT_EQ(left, 0u);
            // The group stays open: filled again, the record moves on.
            ASSERT_EQ(upload(m.who, group), group) << "the group froze with its move refused";
            const Reply again = m.move(*this, filed);
            EXPECT_EQ(again.status, 200) << again.body.dump();
        }
    }
}

}  // namespace

namespace {

// Each move that needs photos, its photos deleted after the record was filed: refused in
// its form's words, the group open; filled again, the record moves on with its photos
// frozen. A seeded bank card draft that names no group is no exception.
TEST_F(MovesOverTheWireTest, AMoveFindsItsPhotosAsStoredAndFreezesThemWithIt) {
    for (const PhotoMove& m : photoMoves()) {
        SCOPED_TRACE(m.name);
        ASSERT_NO_FATAL_FAILURE(open("2026-12-16T10:00:00"));
        const std::string group = upload(m.who);
        const Json filed = m.file(*this, group, 0);
        ASSERT_TRUE(filed.is_object()) << filed.dump();
        ASSERT_EQ(removePhotos(m.who, group), 1);
        EXPECT_EQ(m.move(*this, filed).refusal(), m.refusal);
        ASSERT_EQ(upload(m.who, group), group) << "the group froze with its move refused";
        const Reply moved = m.move(*this, filed);
        EXPECT_EQ(moved.status, 200) << moved.body.dump();
        EXPECT_EQ(removePhotos(m.who, group), 0) << "a photo of a record moved on deleted";
    }
    ASSERT_NO_FATAL_FAILURE(open("2026-12-16T10:00:00"));
    const Reply seeded =
        post("A0001", "hr/DebitCardApply_updateDebitCardState.action", Json{{"debitCardApplyHId", 7001}, {"state", "1"}});
    EXPECT_EQ(seeded.refusal(), "請先上傳所需圖片") << seeded.body.dump();
}

// A delete that lands between a look at a move's photos and their freeze: the photo store
// answers as if one did (photos there to a look, none as it freezes). Each move takes its
// photos from the freeze, the one step that checks and freezes them, and is refused.
TEST_F(MovesOverTheWireTest, AMoveTakesItsPhotosFromTheStepThatFreezesThem) {
    for (const PhotoMove& m : photoMoves()) {
        SCOPED_TRACE(m.name);
        ASSERT_NO_FATAL_FAILURE(open("2026-12-16T10:00:00"));
        const Json filed = m.file(*this, upload(m.who), 0);
        ASSERT_TRUE(filed.is_object()) << filed.dump();
        sandbox->photoGroupBackers().setPhotoFreezer(
            [](const std::string&, const std::string&, bool freeze) { return !freeze; });
        EXPECT_EQ(m.move(*this, filed).refusal(), m.refusal);
    }
}

// The open applications of `kind` of A0001's and A0002's that hold photos in their group
// and may go to sign-off as they stand: whose, the head id, the group and the record.
struct Startable {
    std::string who;
    long long head = -1;
    std::string group;
    Json record;
};
std::vector<Startable> startableWithPhotos(MovesOverTheWireTest& base, const ApplicationBook& book,
                                           const ApplicationKind& kind, const SignOffStart& starts) {
    std::vector<Startable> found;
    for (const char* who : {"A0001", "A0002"}) {
        const Json chain = base.chainOf(who, kind.processCode);
        std::vector<Startable> open;
        book.forEach(who, kind, [&](const Json& record) {
            const std::string state = jsonText(record, kind.stateField);
            if ((state == "0" || state == "X") && !jsonText(record, kind.groupField).empty())
                open.push_back({who, jsonInt(record, kind.headField, -1), jsonText(record, kind.groupField), record});
        });
        for (Startable& s : open)
            if (!base.photosOf(who, s.group).empty() && starts.refusal(who, s.head, chain).empty())
                found.push_back(std::move(s));
    }
    return found;
}

// The server on 1 December 2016, where A0002 has saved an open sick leave with a photo: the
// seeded applications of the other kinds hold theirs.
void openWithASickLeave(MovesOverTheWireTest& base) {
    ASSERT_NO_FATAL_FAILURE(base.open("2016-12-01T09:00:00"));
    Json sick = leaveForm("A0002", "病假", "2016-12-07", "2016-12-07");
    sick["affixGroupNo"] = base.upload("A0002");
    ASSERT_EQ(base.post("A0002", "hr/LeaveApply_insertLeave.action", Json{{"leaveApplyB", sick}}).status, 200);
}

// Each kind the application book starts whose applications name a photo group, traced by
// its name, with its start; a kind without one fails by name and the rest go on.
void forEachKindWithPhotos(const ApplicationBook& book,
                           const std::function<void(const ApplicationKind&, const SignOffStart&)>& visit) {
    ASSERT_FALSE(book.signOffKinds().empty());
    for (const ApplicationKind* kind : book.signOffKinds()) {
        SCOPED_TRACE(kind->seedKey);
        if (!kind->groupField) continue;
        const auto starts = book.signOffStart(kind->processCode);
        EXPECT_TRUE(starts);
        if (starts) visit(*kind, *starts);
    }
}

// Every kind the application book starts: a caller checks an application that holds its
// photos and may go, then its photos are deleted before the start writes it. The start
// judges it as stored then, as its check does now: refused in the same words, the record
// and its group left as they were; filled again, it goes. A kind whose seeded
// applications hold no photos gets one filed (a sick leave).
TEST_F(MovesOverTheWireTest, EveryKindsStartJudgesTheApplicationAsStoredNotAsTheCallerReadIt) {
    ASSERT_NO_FATAL_FAILURE(openWithASickLeave(*this));
    ApplicationBook& book = sandbox->applications();
    forEachKindWithPhotos(book, [&](const ApplicationKind& kind, const SignOffStart& starts) {
        bool tried = false;
        for (const auto& [who, head, group, record] : startableWithPhotos(*this, book, kind, starts)) {
            // What the caller read may go; what is stored now may not.
            ASSERT_GT(removePhotos(who, group), 0);
            const std::string now = starts.refusal(who, head, chainOf(who, kind.processCode));
            if (now.empty()) continue;  // backed otherwise (a door record): no photos needed
            tried = true;
            EXPECT_EQ(starts.start(who, head), now);
            const auto kept = book.find(who, kind, head, kind.headField);
            ASSERT_TRUE(kept);
            EXPECT_EQ(jsonText(*kept, kind.stateField), jsonText(record, kind.stateField));
            ASSERT_EQ(upload(who, group), group) << "the group froze with its start refused";
            const Reply went = start(who, kind.processCode, head);
            EXPECT_EQ(went.status, 200) << went.body.dump();
            EXPECT_EQ(removePhotos(who, group), 0) << "a photo of an application in sign-off deleted";
            break;
        }
        EXPECT_TRUE(tried) << "no application of the kind holds photos it needs";
    });
}

// Every kind the application book starts whose applications need photos takes them from
// the step that checks and freezes them, as the moves above do: a delete landing between a
// look at the photos and their freeze (the photo store answers as if one did) refuses the
// start, and the application stays where it was.
TEST_F(MovesOverTheWireTest, EveryKindsStartTakesItsPhotosFromTheStepThatFreezesThem) {
    ASSERT_NO_FATAL_FAILURE(openWithASickLeave(*this));
    ApplicationBook& book = sandbox->applications();
    sandbox->photoGroupBackers().setPhotoFreezer([](const std::string&, const std::string&, bool freeze) { return !freeze; });
    forEachKindWithPhotos(book, [&](const ApplicationKind& kind, const SignOffStart& starts) {
        bool tried = false;
        for (const auto& [who, head, group, record] : startableWithPhotos(*this, book, kind, starts)) {
            // Backed otherwise (a door record): no photos needed, and it goes.
            if (starts.start(who, head).empty()) continue;
            tried = true;
            const auto kept = book.find(who, kind, head, kind.headField);
            ASSERT_TRUE(kept);
            EXPECT_EQ(jsonText(*kept, kind.stateField), jsonText(record, kind.stateField));
        }
        EXPECT_TRUE(tried) << "no application of the kind needs the photos it holds";
    });
}

// A save is held to the days its class has left in the year of the leave's first day, as
// the form holds it: exactly the days left are saved, a day (an hour, where none is left)
// more is refused in the class's own words and stores nothing, her list as it was; an
// insert and an update alike. A0002 at campus 2026-11-20, five days of 2026's annual leave
// sent to sign-off: 2 left of 2026's, 7 of 2027's; 事假 14, last year's annual leave 4,
// shift swaps none. A leave of 2027 saved against 2027's days goes to sign-off and takes
// them.
TEST_F(MovesOverTheWireTest, ASaveOverTheDaysLeftInItsYearIsRefusedInItsClasssWordsAndStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(open("2026-11-20T10:00:00"));
    auto left = [&](int year, const char* key) {
        const Json balance = post("A0002", "au/employeeSearch_queryEmployeeHoliday.action", Json{{"year", year}}).body;
        return jsonText(balance["employeeHoliday"], key, "(absent)");
    };
    auto list = [&] {
        return post("A0002", "hr/LeaveApply_queryLeavesByPage.action", Json{{"page", 1}, {"pageSize", 100}}).body;
    };
    const Json sent =
        post("A0002", "hr/LeaveApply_insertLeave.action", Json{{"leaveApplyB", leaveForm("A0002", "年休假", "2026-11-23", "2026-11-27")}})
            .body["leaveApplyB"];
    ASSERT_EQ(jsonDouble(sent, "applyDays", -1), 5) << sent.dump();
    ASSERT_EQ(start("A0002", kLeaves.processCode, jsonInt(sent, "leaveApplyHId", -1)).status, 200);
    EXPECT_EQ(left(2026, "annualLeaveDaysSurplus"), "2");
    EXPECT_EQ(left(2027, "annualLeaveDaysSurplus"), "7");
    EXPECT_EQ(left(2026, "absenceLeaveSurplus"), "14");
    EXPECT_EQ(left(2026, "annualLeaveDaysPastSurplus"), "4");
    EXPECT_EQ(left(2026, "restLeaveDaysSurplus"), "0");

    struct Case {
        const char* leaveClass;
        const char* first;
        const char* last;
        const char* hourTo;  // a morning hour leave to this hour
        double days;
        const char* refusal;
    };
    const Case inserts[] = {
        {"年休假", "2026-12-01", "2026-12-02", nullptr, 2, ""},
        {"年休假", "2026-12-01", "2026-12-03", nullptr, 3, "所請天數超出所剩年休假天數"},
        {"年休假", "2027-03-02", "2027-03-10", nullptr, 7, ""},  // next year's 7, though this year leaves 2
        {"年休假", "2027-03-02", "2027-03-11", nullptr, 8, "所請天數超出所剩年休假天數"},
        {"事假", "2026-12-01", "2026-12-18", nullptr, 14, ""},
        {"事假", "2026-12-01", "2026-12-21", nullptr, 15, "所請天數超出所剩事假天數"},
        {"上年度剩餘年假", "2026-12-07", "2026-12-10", nullptr, 4, ""},
        {"上年度剩餘年假", "2026-12-07", "2026-12-11", nullptr, 5, "所請天數超出上年度剩餘年假"},
        {"彈性調班", "2026-12-07", "", "09:00:00", 0.125, "所請天數超出所剩彈性調班天數"},
    };
    Json shown = list();
    Json nextYears;  // the 2027 draft of seven days
    for (const Case& c : inserts) {
        SCOPED_TRACE(std::string("insert ") + c.leaveClass + " " + c.first + ".." + c.last);
        const Reply saved = post("A0002", "hr/LeaveApply_insertLeave.action",
                                 Json{{"leaveApplyB", leaveForm("A0002", c.leaveClass, c.first, c.last, c.hourTo)}});
        EXPECT_EQ(saved.refusal(), c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(list(), shown) << "a refused save stored something";
            continue;
        }
        ASSERT_EQ(saved.status, 200) << saved.body.dump();
        EXPECT_EQ(jsonDouble(saved.body["leaveApplyB"], "applyDays", -1), c.days);
        if (std::string(c.first) == "2027-03-02") nextYears = saved.body["leaveApplyB"];
        shown = list();
    }
    ASSERT_TRUE(nextYears.is_object());

    // Her 2026 draft of two days, changed.
    long long twoDays = -1;
    for (const Json& row : shown["leaveApplyBList"])
        if (jsonText(row, "scheduleStartDate") == "2026-12-01T00:00:00" && jsonText(row, "leaveTypeValueDesc") == "年休假")
            twoDays = jsonInt(row, "leaveApplyHId", -1);
    ASSERT_GT(twoDays, 0) << shown.dump();
    const Case updates[] = {
        {"年休假", "2026-12-01", "2026-12-03", nullptr, 3, "所請天數超出所剩年休假天數"},
        {"年休假", "2027-03-02", "2027-03-11", nullptr, 8, "所請天數超出所剩年休假天數"},
        {"事假", "2026-12-01", "2026-12-21", nullptr, 15, "所請天數超出所剩事假天數"},
        {"年休假", "2027-03-15", "2027-03-23", nullptr, 7, ""},  // moved into next year: its 7
        {"年休假", "2026-12-03", "2026-12-04", nullptr, 2, ""},  // back: this year's 2
    };
    for (const Case& c : updates) {
        SCOPED_TRACE(std::string("update ") + c.leaveClass + " " + c.first + ".." + c.last);
        Json form = leaveForm("A0002", c.leaveClass, c.first, c.last, c.hourTo);
        form["leaveApplyHId"] = twoDays;
        const auto before = storedLeave("A0002", twoDays);
        ASSERT_TRUE(before);
        const Reply saved = post("A0002", "hr/LeaveApply_updateLeave.action", Json{{"leaveApplyB", form}});
        EXPECT_EQ(saved.refusal(), c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(storedLeave("A0002", twoDays), before);
            EXPECT_EQ(list(), shown) << "a refused save stored something";
            continue;
        }
        ASSERT_EQ(saved.status, 200) << saved.body.dump();
        EXPECT_EQ(jsonDouble(saved.body["leaveApplyB"], "applyDays", -1), c.days);
        shown = list();
    }

    // Next year's seven days go to sign-off and take next year's days, not this year's.
    ASSERT_EQ(start("A0002", kLeaves.processCode, jsonInt(nextYears, "leaveApplyHId", -1)).status, 200);
    EXPECT_EQ(left(2027, "annualLeaveDaysSurplus"), "0");
    EXPECT_EQ(left(2026, "annualLeaveDaysSurplus"), "2");
    EXPECT_EQ(post("A0002", "hr/LeaveApply_insertLeave.action",
                   Json{{"leaveApplyB", leaveForm("A0002", "年休假", "2027-04-01", "", "09:00:00")}})
                  .refusal(),
              "所請天數超出所剩年休假天數");
}

// A leave read within the balance whose days another leave takes before its start writes:
// a save past the balance after the check is refused in the form's words and stores
// nothing, and the start judges the stored leave against the balance as it stands then,
// and keeps no order for it.
TEST_F(MovesOverTheWireTest, ALeaveWhoseDaysAreTakenAfterItsCheckDoesNotStart) {
    ASSERT_NO_FATAL_FAILURE(open("2016-12-01T09:00:00"));
    // Annual leave left in 2016: A0001 2 days.
    Json form = leaveForm("A0001", "年休假", "2016-12-05", "2016-12-06");
    const long long id =
        jsonInt(post("A0001", "hr/LeaveApply_insertLeave.action", Json{{"leaveApplyB", form}}).body["leaveApplyB"],
                "leaveApplyHId", -1);
    const auto starts = sandbox->applications().signOffStart(kLeaves.processCode);
    ASSERT_TRUE(starts);
    const Json chain = chainOf("A0001", kLeaves.processCode);
    ASSERT_EQ(starts->refusal("A0001", id, chain), "");
    form = leaveForm("A0001", "年休假", "2016-12-05", "2016-12-07");
    form["leaveApplyHId"] = id;
    EXPECT_EQ(post("A0001", "hr/LeaveApply_updateLeave.action", Json{{"leaveApplyB", form}}).refusal(),
              "所請天數超出所剩年休假天數");
    EXPECT_EQ(jsonText(*storedLeave("A0001", id), "scheduleEndDate"), "2016-12-06T00:00:00");
    // Another leave of a day goes live.
    const long long rival = jsonInt(post("A0001", "hr/LeaveApply_insertLeave.action",
                                         Json{{"leaveApplyB", leaveForm("A0001", "年休假", "2016-12-08", "2016-12-08")}})
                                        .body["leaveApplyB"],
                                    "leaveApplyHId", -1);
    ASSERT_EQ(start("A0001", kLeaves.processCode, rival).status, 200);
    EXPECT_EQ(starts->start("A0001", id), "所請天數超出剩餘假期，不能提交！");
    EXPECT_EQ(jsonText(*storedLeave("A0001", id), "leaveApplyStatus"), "0");
    // Mended, it goes.
    form = leaveForm("A0001", "年休假", "2016-12-05", "2016-12-05");
    form["leaveApplyHId"] = id;
    ASSERT_EQ(post("A0001", "hr/LeaveApply_updateLeave.action", Json{{"leaveApplyB", form}}).status, 200);
    EXPECT_EQ(start("A0001", kLeaves.processCode, id).status, 200);
}

}  // namespace

namespace {

// One kind of record that goes on (to sign-off, submitted, handed over), over its whole
// life as she lives it over the wire. Named as the server's tables name it: an application
// kind by its seed key, a book's own sign-off by its process code, any other by its ledger
// kind.
struct Lifecycle {
    const char* kind;
    const char* who;
    const char* instant;
    // Files her `n`th fresh record (a draft): the record as answered.
    std::function<Json(MovesOverTheWireTest&, int n)> file;
    // Moves it on (starts its sign-off, submits it, hands it over).
    std::function<Reply(MovesOverTheWireTest&, const Json& record)> move;
    // The start its move posts, for a kind the sign-off service starts (`move` posts it);
    // null for one moved by a route of its own.
    std::function<SignOffRequest(MovesOverTheWireTest&, const Json& record)> signOff;
    // Its state as stored now (as her list shows it, for a kind moved on by a route of its
    // own): empty when gone.
    std::function<std::string(MovesOverTheWireTest&, const Json& record)> stateOf;
    const char* movedState;
    // Another record (hers, or another's where `rivalry` says so) that, gone live, the kind's
    // own rule lets `record` not follow (the same balance, event, bed or review): `record`
    // itself where the rule is about the one record, her other device moving it on.
    std::function<Json(MovesOverTheWireTest&, const Json& record)> rival;
    // The words refusing `record`'s move once its rival went on: another record, or itself.
    const char* refusal;
    const char* again = "表單已提交簽核，不能重複提交！";
    // Her record rejected, as HR or its sign-off does: `record` itself, or a seeded rejected
    // one where nothing here rejects the kind.
    std::function<Json(MovesOverTheWireTest&, const Json& record)> reject;
    // Saves the rejected record with a change, as her form does.
    std::function<Reply(MovesOverTheWireTest&, const Json& record)> edit;
    const ApplicationKind* book = nullptr;  // a kind of the application book: its sign-off
    // Where her list shows a record of the book's (the book's own state is `stateOf`), by
    // the kind's head id and state.
    const char* listPath = nullptr;
    const ApplicationKind* listedAs = nullptr;
    const char* rivalry = "";  // whose rival, where it is not hers
    // Where the kind's rule of its move reads what only others change (HR's row of a card
    // exception), that change as they make it in the book, and the words the rule then
    // refuses the move in; null where her own acts reach every read of the rule.
    std::function<void(MovesOverTheWireTest&, const Json& record)> othersChange;
    const char* othersRefusal = nullptr;
};

// Whose a record is: the employee it names (or who filed it), else hers.
std::string ownerOf(const Json& record, const std::string& who) {
    for (const char* key : {"empNo", "creater"})
        if (std::string named = jsonText(record, key); !named.empty()) return named;
    return who;
}

// The row of an answer at any depth whose `key` is `id`: null when it has none.
const Json* rowWith(const Json& answer, const char* key, const std::string& id) {
    if (answer.is_object() && answer.contains(key) && jsonAsText(answer[key]) == id) return &answer;
    if (!answer.is_structured()) return nullptr;
    for (const Json& inner : answer)
        if (const Json* found = rowWith(inner, key, id)) return found;
    return nullptr;
}

// A kind the sign-off service starts, each record by the start `signOff` makes of it.
void startedBy(Lifecycle& life, std::function<SignOffRequest(MovesOverTheWireTest&, const Json& record)> signOff) {
    life.signOff = signOff;
    life.move = [signOff](MovesOverTheWireTest& base, const Json& record) { return base.start(signOff(base, record)); };
}

// A kind of the application book: started by the sign-off service, its state from the
// book, listed by `listPath`.
void inTheBook(Lifecycle& life, const ApplicationKind& kind, const char* listPath) {
    life.book = life.listedAs = &kind;
    life.listPath = listPath;
    startedBy(life, [&kind, who = std::string(life.who)](MovesOverTheWireTest& base, const Json& record) {
        const std::string owner = ownerOf(record, who);
        return SignOffRequest{owner, kind.processCode, jsonInt(record, kind.headField, -1),
                              base.chainOf(owner, kind.processCode)};
    });
    life.stateOf = [&kind, who = std::string(life.who)](MovesOverTheWireTest& base, const Json& record) {
        auto stored = base.sandbox->applications().find(ownerOf(record, who), kind, jsonInt(record, kind.headField, -1),
                                                        kind.headField);
        return stored ? jsonText(*stored, kind.stateField) : std::string();
    };
    life.movedState = "S";
    life.reject = [&kind, who = std::string(life.who)](MovesOverTheWireTest& base, const Json& record) {
        EXPECT_TRUE(base.sandbox->applications().setStateOfHead(who, kind, jsonInt(record, kind.headField, -1), "X"));
        return record;
    };
}

// A kind its own route sends on: its state as her list shows it.
std::function<std::string(MovesOverTheWireTest&, const Json&)> listed(const char* who, const char* path,
                                                                     const char* idField, const char* stateField) {
    return [=](MovesOverTheWireTest& base, const Json& record) {
        const std::string owner = ownerOf(record, who);
        const Json list = base.post(owner, path, Json{{"page", 1}, {"pageSize", 100}}).body;
        const Json* row = rowWith(list, idField, jsonAsText(record.value(idField, Json())));
        return row ? jsonText(*row, stateField) : std::string();
    };
}

// The record an answer carries under `key`: null (and the test failed) when it was refused.
Json answered(const Reply& reply, const char* key) {
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    Json record = test::findAnywhere(reply.body, key);
    return record.is_object() ? record : Json();
}

// The code a text message to `number` carries, sent as her form asks for it.
std::string smsCodeFor(MovesOverTheWireTest& base, const std::string& who, const std::string& number) {
    std::string code;
    Log::setNoticeSink([&](std::string_view text) {
        if (auto at = text.rfind("code "); at != std::string_view::npos) code = std::string(text.substr(at + 5));
    });
    const Reply sent = base.post(who, "hr/personalApply_sendSmsCode.action", Json{{"telephone", number}});
    Log::setNoticeSink({});
    EXPECT_EQ(sent.status, 200) << sent.body.dump();
    // Past the wait before her next code.
    base.clock.clock().advance(std::chrono::minutes(2));
    return code;
}

std::vector<Lifecycle> lifecycles() {
    std::vector<Lifecycle> all;
    {
        // Annual leave of 2016: A0001 has 2 days left. Her rival takes one of them.
        Lifecycle leave{"leaves", "A0001", "2016-12-01T09:00:00"};
        inTheBook(leave, kLeaves, "hr/LeaveApply_queryLeavesByPage.action");
        leave.file = [](MovesOverTheWireTest& base, int n) {
            const char* const firsts[] = {"2016-12-05", "2016-12-12", "2016-12-19"};
            const char* const lasts[] = {"2016-12-06", "2016-12-13", "2016-12-20"};
            return answered(base.post("A0001", "hr/LeaveApply_insertLeave.action",
                                      Json{{"leaveApplyB", leaveForm("A0001", "年休假", firsts[n % 3], lasts[n % 3])}}),
                            "leaveApplyB");
        };
        leave.rival = [](MovesOverTheWireTest& base, const Json&) {
            return answered(base.post("A0001", "hr/LeaveApply_insertLeave.action",
                                      Json{{"leaveApplyB", leaveForm("A0001", "年休假", "2016-12-08", "2016-12-08")}}),
                            "leaveApplyB");
        };
        leave.refusal = "所請天數超出剩餘假期，不能提交！";
        leave.edit = [](MovesOverTheWireTest& base, const Json& record) {
            Json form = leaveForm("A0001", "年休假", jsonText(record, "scheduleStartDate").substr(0, 10),
                                  jsonText(record, "scheduleStartDate").substr(0, 10));
            form["leaveApplyHId"] = record["leaveApplyHId"];
            form["leaveReason"] = "回鄉探親";
            return base.post("A0001", "hr/LeaveApply_updateLeave.action", Json{{"leaveApplyB", form}});
        };
        all.push_back(leave);
    }
    {
        // An exception is applied for once: her other device starts the same one.
        Lifecycle card{"cardExcepts", "A0001", "2016-12-01T09:00:00"};
        inTheBook(card, kCardExcepts, "hr/CardExceptApply_queryCardExcepts.action");
        card.file = [](MovesOverTheWireTest& base, int) {
            return answered(base.post("A0001", "hr/CardExceptApply_insertCardExcept.action",
                                      Json{{"cardExcept", {{"cardExceptApplyBId", 7000},
                                                           {"exceptionReason", "忘記刷卡"},
                                                           {"actualComeTime", "2016-11-25T08:10:00"}}}}),
                            "cardExcept");
        };
        card.rival = [](MovesOverTheWireTest&, const Json& record) { return record; };
        card.refusal = nullptr;
        // HR moves the exception to two days before: her actual time of the 25th lies outside
        // the new day's window.
        card.othersChange = [](MovesOverTheWireTest& base, const Json& record) {
            auto stored = base.sandbox->applications().find("A0001", kCardExcepts, jsonInt(record, "cardExceptApplyHId", -1),
                                                            kCardExcepts.headField);
            ASSERT_TRUE(stored) << record.dump();
            (*stored)["exceptionDate"] = "2016-11-23T00:00:00";
            EXPECT_EQ(base.sandbox->applications().replace("A0001", kCardExcepts, *stored, kCardExcepts.headField), "");
        };
        card.othersRefusal = "所選時間不在上班前後7小時內";
        card.edit = [](MovesOverTheWireTest& base, const Json& record) {
            return base.post("A0001", "hr/CardExceptApply_updateCardExcept.action",
                             Json{{"cardExceptApplyB", {{"cardExceptApplyHId", record["cardExceptApplyHId"]},
                                                        {"exceptionReason", "門禁故障"},
                                                        {"actualComeTime", "2016-11-25T08:10:00"}}}});
        };
        all.push_back(card);
    }
    const auto marriageCertificate = [](const char* department, const Json& group) {
        return Json{{"certificateType", "1"},         {"certificateReason", "辦理一孩證件使用"},
                    {"marryCondition", "A"},          {"registDate", "2015-05-20T00:00:00"},
                    {"partnerName", "陳美玲"},        {"partnerSex", "0"},
                    {"partnerIdNumber", "440301199001011234"}, {"partnerDepartment", department},
                    {"affixNo", group}};
    };
    {
        Lifecycle certificate{"certificates", "A0001", "2016-12-01T09:00:00"};
        inTheBook(certificate, kCertificates, "hr/certificateApply_queryCertificateApply.action");
        certificate.file = [marriageCertificate](MovesOverTheWireTest& base, int) {
            return answered(base.post("A0001", "hr/certificateApply_insertCashgiftApply.action",
                                      Json{{"cerB", marriageCertificate("園區醫院", base.upload("A0001"))}}),
                            "cerB");
        };
        certificate.rival = [](MovesOverTheWireTest&, const Json& record) { return record; };
        certificate.refusal = nullptr;
        certificate.edit = [marriageCertificate](MovesOverTheWireTest& base, const Json& record) {
            Json form = marriageCertificate("園區學校", record["affixNo"]);
            form["certificateApplyBId"] = record["certificateApplyBId"];
            return base.post("A0001", "hr/certificateApply_updateCertificateApply.action", Json{{"cerB", form}});
        };
        all.push_back(certificate);
    }
    {
        // A certificate HR issues without a sign-off, handed over ("2") once.
        Lifecycle handed{"certificate drafts", "A0001", "2016-12-01T09:00:00"};
        inTheBook(handed, kCertificates, "hr/certificateApply_queryCertificateApply.action");
        handed.signOff = nullptr;
        handed.move = [](MovesOverTheWireTest& base, const Json& record) {
            return base.post("A0001", "hr/certificateApply_updateCertificateApplyHState.action",
                             Json{{"certificateApplyHId", record["certificateApplyHId"]}, {"status", "2"}});
        };
        handed.movedState = "2";
        handed.file = [](MovesOverTheWireTest& base, int) {
            return answered(base.post("A0001", "hr/certificateApply_insertCashgiftApply.action",
                                      Json{{"cerB", {{"certificateType", "2"}, {"certificateReason", "辦理簽證"}}}}),
                            "cerB");
        };
        handed.rival = [](MovesOverTheWireTest&, const Json& record) { return record; };
        handed.refusal = nullptr;
        handed.again = "表單狀態不能修改！";
        handed.book = nullptr;  // no sign-off: HR takes it up
        handed.edit = [](MovesOverTheWireTest& base, const Json& record) {
            return base.post("A0001", "hr/certificateApply_updateCertificateApply.action",
                             Json{{"cerB", {{"certificateApplyBId", record["certificateApplyBId"]},
                                            {"certificateType", "2"},
                                            {"certificateReason", "辦理貸款"}}}});
        };
        all.push_back(handed);
    }
    {
        // One gift for one birth: a draft holds none, so her rival is another gift for the
        // same birth, saved beside it and started first.
        Lifecycle gift{"cashGifts", "A0001", "2026-12-16T10:00:00"};
        inTheBook(gift, kCashGifts, "hr/cashgiftApply_queryCashgiftApply.action");
        const auto form = [](MovesOverTheWireTest& base, int n) {
            const char* const children[] = {"王小華", "王小明", "王小紅", "王小剛"};
            return Json{{"cashType", "2"},
                        {"spouseName", "陳美玲"},
                        {"spouseId", "440301199105061234"},
                        {"childrenName", children[n % 4]},
                        {"childrenBirthDate", CampusClock().day(-30 - n % 4)},
                        {"childrenBirthno", "BN20261200" + std::to_string(10 + n % 4)},
                        {"appendix", base.upload("A0001")}};
        };
        gift.file = [form](MovesOverTheWireTest& base, int n) {
            return answered(base.post("A0001", "hr/cashgiftApply_insertCashgiftApply.action",
                                      Json{{"cashgiftB", form(base, n)}}),
                            "cashgiftB");
        };
        gift.rival = [form](MovesOverTheWireTest& base, const Json& record) {
            Json same = form(base, 0);
            for (const char* key : {"childrenName", "childrenBirthDate", "childrenBirthno"}) same[key] = record[key];
            return answered(base.post("A0001", "hr/cashgiftApply_insertCashgiftApply.action", Json{{"cashgiftB", same}}),
                            "cashgiftB");
        };
        gift.refusal = "此生育證號已申請過生育禮金，不能重複申請！";
        gift.edit = [](MovesOverTheWireTest& base, const Json& record) {
            Json changed = record;
            changed["spouseName"] = "陳美琳";
            return base.post("A0001", "hr/cashgiftApply_updateCashgift.action", Json{{"cashgiftB", changed}});
        };
        all.push_back(gift);
    }
    {
        // One pregnancy filing in progress at a time.
        Lifecycle women{"womenCareFilings", "A0002", "2026-12-16T10:00:00"};
        inTheBook(women, kWomenCareFilings, "hr/specialWomanApply_querySpecialWomanApply.action");
        women.file = [](MovesOverTheWireTest& base, int) {
            const Json pregnancy{{"applyType", "1"}, {"birthTimes", "2"}, {"pregnancyDate", CampusClock().day(-30)},
                                 {"areaNo", "01"},   {"loftNo", "L01"},   {"floorNo", "F02"},
                                 {"affixGroupNo", base.upload("A0002")}};
            return answered(base.post("A0002", "hr/specialWomanApply_insertWomanApply.action", Json{{"womanB", pregnancy}}),
                            "womanB");
        };
        women.rival = [women](MovesOverTheWireTest& base, const Json&) { return women.file(base, 1); };
        women.refusal = "已有懷孕備案記錄在申請中！";
        women.edit = [](MovesOverTheWireTest& base, const Json& record) {
            Json changed = record;
            changed["birthTimes"] = "3";
            return base.post("A0002", "hr/specialWomanApply_updateWomanApply.action", Json{{"womanB", changed}});
        };
        all.push_back(women);
    }
    {
        // A bed for a period: the first to go to sign-off takes it.
        Lifecycle bed{"loungeApplications", "A0002", "2026-12-16T23:59:30"};
        inTheBook(bed, kLoungeApplications, "party/womanZone_queryRecordsByEmpNo.action");
        const auto form = [](MovesOverTheWireTest& base, int from) {
            return Json{{"specialWomanBedId", 113},
                        {"specialBeginDate", CampusClock().day(from)},
                        {"specialEndDate", CampusClock().day(from + 1)},
                        {"state", "0"},
                        {"applyType", "1"},
                        {"empNo", "A0002"},
                        {"applyFile", base.upload("A0002")}};
        };
        bed.file = [form](MovesOverTheWireTest& base, int n) {
            return answered(base.post("A0002", "party/womanZone_saveBedApply.action", Json{{"apply", form(base, 100 + 3 * n)}}),
                            "apply");
        };
        bed.rival = [form](MovesOverTheWireTest& base, const Json& record) {
            Json same = form(base, 0);
            for (const char* key : {"specialBeginDate", "specialEndDate"}) same[key] = record[key];
            return answered(base.post("A0002", "party/womanZone_saveBedApply.action", Json{{"apply", same}}), "apply");
        };
        bed.refusal = "該床位在所選期間已被申請！";
        bed.edit = [form](MovesOverTheWireTest& base, const Json& record) {
            Json changed = form(base, 200);
            changed["specialWroomApplyHId"] = record["specialWroomApplyHId"];
            changed["applyFile"] = record["applyFile"];
            return base.post("A0002", "party/womanZone_saveBedApply.action", Json{{"apply", changed}});
        };
        all.push_back(bed);
        // Another woman takes the same bed for the same days.
        bed.rivalry = "another's";
        bed.rival = [form](MovesOverTheWireTest& base, const Json& record) {
            Json same = form(base, 0);
            for (const char* key : {"specialBeginDate", "specialEndDate"}) same[key] = record[key];
            same["empNo"] = "A0004";
            same["applyFile"] = base.upload("A0004");
            return answered(base.post("A0004", "party/womanZone_saveBedApply.action", Json{{"apply", same}}), "apply");
        };
        all.push_back(bed);
    }
    {
        // One change of her salary account under review at a time.
        Lifecycle card{"bank card drafts", "A0002", "2026-12-16T10:00:00"};
        card.file = [](MovesOverTheWireTest& base, int) {
            return answered(base.post("A0002", "hr/DebitCardApply_insertDebitCard.action",
                                      Json{{"debitB", {{"currentBankCardNo", "6013820000001234567"},
                                                       {"currentBankName", "中國銀行"},
                                                       {"currentBankCardOwner", "李美麗"},
                                                       {"affixGroupNo", base.upload("A0002")}}}}),
                            "debitB");
        };
        card.move = [](MovesOverTheWireTest& base, const Json& record) {
            return base.post("A0002", "hr/DebitCardApply_updateDebitCardState.action",
                             Json{{"debitCardApplyHId", record["debitCardApplyHId"]}, {"state", "1"}});
        };
        card.stateOf = listed("A0002", "hr/DebitCardApply_queryDebitCards.action", "debitCardApplyHId",
                              "debitCardApplyStatus");
        card.movedState = "1";
        card.rival = [card](MovesOverTheWireTest& base, const Json&) { return card.file(base, 1); };
        card.refusal = "有正在審核的銀行卡變更申請單，暫不能申請！";
        // Her seeded change HR sent back.
        card.reject = [](MovesOverTheWireTest& base, const Json&) {
            const Json list = base.post("A0002", "hr/DebitCardApply_queryDebitCards.action", Json::object()).body;
            for (const Json& row : list.value("debitCardApplyB", Json::array()))
                if (jsonText(row, "debitCardApplyStatus") == "X") return row;
            ADD_FAILURE() << "no rejected bank card change of hers: " << list.dump();
            return Json();
        };
        card.edit = [](MovesOverTheWireTest& base, const Json& record) {
            return base.post("A0002", "hr/DebitCardApply_updateDebitCard.action",
                             Json{{"debitB", {{"debitCardApplyHId", record["debitCardApplyHId"]},
                                              {"currentBankCardNo", "6013820000007654321"},
                                              {"currentBankName", "中國銀行"},
                                              {"currentBankCardOwner", "李美麗"},
                                              {"affixGroupNo", base.upload("A0002")}}}});
        };
        all.push_back(card);
    }
    {
        // One change of her mobile number on its way at a time.
        Lifecycle personal{"personal data drafts", "A0002", "2026-12-16T10:00:00"};
        personal.file = [](MovesOverTheWireTest& base, int n) {
            const std::string to = "1390000" + std::to_string(1000 + n);
            Json apply{{"applyType", "E"}, {"changeFields", Json::array({{{"changedFieldNo", "MOBILE_PHONE"}, {"currentValue", to}}})}};
            return answered(base.post("A0002", "hr/personalApply_savePersonalApplys.action",
                                      Json{{"personApplyB", apply}, {"smsCode", smsCodeFor(base, "A0002", to)}}),
                            "personApplyB");
        };
        personal.move = [](MovesOverTheWireTest& base, const Json& record) {
            return base.post(ownerOf(record, "A0002"), "hr/personalApply_updateInfoEditApplyState.action",
                             Json{{"personalInfoApplyHId", record["personalInfoApplyHId"]}, {"status", "1"}});
        };
        personal.stateOf = listed("A0002", "hr/personalApply_queryPersonalApplys.action", "personalInfoApplyHId",
                                  "personalInfoApplStatus");
        personal.movedState = "1";
        personal.rival = [personal](MovesOverTheWireTest& base, const Json&) { return personal.file(base, 1); };
        personal.refusal = "已有手機號碼變更申請在處理中！";
        // A0001's seeded change of her emergency contact, sent back.
        personal.reject = [](MovesOverTheWireTest& base, const Json&) {
            const Json list = base.post("A0001", "hr/personalApply_queryPersonalApplys.action", Json::object()).body;
            for (const Json& row : list.value("personApplyBs", Json::array()))
                if (jsonText(row, "personalInfoApplStatus") == "X" && jsonText(row, "applyType") == "B") return row;
            ADD_FAILURE() << "no rejected change of hers: " << list.dump();
            return Json();
        };
        personal.edit = [](MovesOverTheWireTest& base, const Json& record) {
            Json apply{{"personalInfoApplyBId", record["personalInfoApplyBId"]},
                       {"applyType", "B"},
                       {"changeFields", Json::array({{{"changedFieldNo", "EMERGENCY_PERSON_TEL"}, {"currentValue", "13900002222"}}})}};
            return base.post("A0001", "hr/personalApply_savePersonalApplys.action", Json{{"personApplyB", apply}});
        };
        all.push_back(personal);
    }
    {
        // A piece under review is hers no more to send.
        Lifecycle piece{"contribution drafts", "A0001", "2026-12-16T10:00:00"};
        piece.file = [](MovesOverTheWireTest& base, int) {
            return answered(base.post("A0001", "hr/Contribute_saveContributeUserInfo.action",
                                      Json{{"contributeUserInfo", {{"contributeInfoId", "T1"},
                                                                   {"contributeType", "A"},
                                                                   {"contributeName", "車間小記"},
                                                                   {"contributeArticle", "交接班時確認設備已停機。"},
                                                                   {"status", "0"}}}}),
                            "contributeUserInfo");
        };
        piece.move = [](MovesOverTheWireTest& base, const Json& record) {
            return base.post("A0001", "hr/Contribute_submitContributeUserInfo.action",
                             Json{{"userContributeId", record["userContributeId"]}});
        };
        piece.stateOf = listed("A0001", "hr/Contribute_queryContributeRecordByEmpNo.action", "userContributeId", "status");
        piece.movedState = "S";
        piece.rival = [](MovesOverTheWireTest&, const Json& record) { return record; };
        piece.refusal = nullptr;
        piece.again = "稿件審核中，不能修改！";
        // Her seeded piece the editors sent back.
        piece.reject = [](MovesOverTheWireTest& base, const Json&) {
            const Json list = base.post("A0001", "hr/Contribute_queryContributeRecordByEmpNo.action",
                                        Json{{"page", 1}, {"pageSize", 100}}).body;
            for (const Json& row : list.value("contributeUserInfoList", Json::array()))
                if (jsonText(row, "status") == "X") return row;
            ADD_FAILURE() << "no rejected piece of hers: " << list.dump();
            return Json();
        };
        piece.edit = [](MovesOverTheWireTest& base, const Json& record) {
            Json changed = record;
            changed["contributeArticle"] = "改過：交接班時確認設備已停機並掛牌。";
            return base.post("A0001", "hr/Contribute_saveContributeUserInfo.action", Json{{"contributeUserInfo", changed}});
        };
        all.push_back(piece);
    }
    {
        // One application a club: her other device starts the same one.
        Lifecycle club{"UNION-VLHB", "A0001", "2016-12-01T09:00:00"};
        const auto clubOf = [](MovesOverTheWireTest& base, long long id) {
            return base.post("A0001", "party/union_queryUnionInfoById.action", Json{{"unionInfoId", id}}).body["unionInfo"];
        };
        const auto join = [](MovesOverTheWireTest& base, const Json& club, const char* experience) {
            Json apply{{"experience", experience}, {"honor", ""}, {"empNo", "A0001"}, {"unionInfoId", club["unionInfoId"]}};
            if (club.contains("unionEnterId")) apply["unionEnterId"] = club["unionEnterId"];
            return base.post("A0001", "party/union_submitUnionApply.action", Json{{"unionApply", apply}});
        };
        // The photography club, where she has not applied yet.
        club.file = [clubOf, join](MovesOverTheWireTest& base, int) {
            return answered(join(base, clubOf(base, 1), "攝影三年"), "unionApply");
        };
        startedBy(club, [](MovesOverTheWireTest& base, const Json& record) {
            return SignOffRequest{"A0001", "UNION-VLHB", jsonInt(record, "unionEnterId", -1),
                                  test::signOffChain(*base.sandbox, base.tokens["A0001"], "UNION-VLHB",
                                                     jsonText(record, "unionManagerEmpNo"))};
        });
        club.stateOf = [clubOf](MovesOverTheWireTest& base, const Json& record) {
            return jsonText(clubOf(base, jsonInt(record, "unionInfoId", -1)), "status");
        };
        club.movedState = "S";
        club.rival = [](MovesOverTheWireTest&, const Json& record) { return record; };
        club.refusal = nullptr;
        // Her seeded application to the choir, turned down.
        club.reject = [clubOf](MovesOverTheWireTest& base, const Json&) { return clubOf(base, 5); };
        club.edit = [join](MovesOverTheWireTest& base, const Json& record) { return join(base, record, "中學合唱團三年"); };
        all.push_back(club);
    }
    return all;
}

// The kinds the server moves on, from its own tables: each kind of the application book that
// goes to sign-off, each other process a book starts, and each ledger kind whose loop moves its records on by a route of its own
// (a write past the one that adds them, other than the sign-off start the book's kinds share).
std::set<std::string> kindsMovedOn(Sandbox& sandbox) {
    std::set<std::string> kinds;
    std::set<std::string> kindsProcesses;
    for (const ApplicationKind* kind : sandbox.applications().signOffKinds()) {
        kinds.insert(kind->seedKey);
        kindsProcesses.insert(kind->processCode);
    }
    // A process a book starts for records of its own, by its code.
    for (const std::string& process : sandbox.applications().signOffProcesses())
        if (!kindsProcesses.count(process)) kinds.insert(process);
    for (const std::string& kind : sandbox.ledger().kinds()) {
        const auto loop = sandbox.ledger().loopOf(kind);
        for (std::size_t i = 1; i < loop.size(); ++i)
            if (loop[i].path != loop[0].path && loop[i].path != std::string("vlhb/") + kStartPath &&
                sandbox.isWriteRoute(loop[i].path))
                kinds.insert(kind);
    }
    return kinds;
}

// Each kind the server names has its lifecycle here, and each lifecycle names a kind it has.
void expectEveryKindHasItsLifecycle(Sandbox& sandbox, const std::vector<Lifecycle>& lives) {
    std::set<std::string> covered;
    for (const Lifecycle& life : lives) covered.insert(life.kind);
    for (const std::string& kind : kindsMovedOn(sandbox))
        EXPECT_TRUE(covered.count(kind)) << "no lifecycle for the kind \"" << kind << "\"";
    for (const std::string& kind : covered)
        EXPECT_TRUE(kindsMovedOn(sandbox).count(kind)) << "a lifecycle for \"" << kind << "\", which the server does not move on";
}

// Each kind's move read as allowed by the caller, then a rival of hers going live before it
// writes (another record on the same balance, event, bed or review; her other device moving
// the same record): the move judges the records as stored then and is refused in the kind's
// words, the record left as it was and no sign-off order kept for it.
// The sign-off history of a record of the book as its owner reads it: the one its state
// implies while no order was kept for it.
Json historyOf(MovesOverTheWireTest& base, const Lifecycle& life, const Json& record) {
    return base.post(life.who, "workflow/workFlow_queryOrderInfoByUserOrderId.action",
                           Json{{"userOrderId", record[life.book->headField]}}).body;
}

// A record as stored: its state in her list, and the sign-off order kept for it.
std::pair<std::string, Json> asStored(MovesOverTheWireTest& base, const Lifecycle& life, const Json& record) {
    return {life.stateOf(base, record), life.book ? historyOf(base, life, record) : Json()};
}

// Of a record's move and its rival's: exactly one went, the other was refused in words and
// stays as it was stored before (`recordBefore`, `rivalBefore`), with no order kept for it.
void expectExactlyOneWent(MovesOverTheWireTest& base, const Lifecycle& life, const Json& record, const Json& rival,
                          const Reply& recordMove, const Reply& rivalMove,
                          const std::pair<std::string, Json>& recordBefore,
                          const std::pair<std::string, Json>& rivalBefore) {
    EXPECT_EQ((recordMove.status == 200) + (rivalMove.status == 200), 1)
        << recordMove.body.dump() << " " << rivalMove.body.dump();
    const Reply& lost = recordMove.status == 200 ? rivalMove : recordMove;
    EXPECT_FALSE(lost.refusal().empty()) << lost.body.dump();
    if (rival == record) return;
    const bool recordWent = recordMove.status == 200;
    EXPECT_EQ(asStored(base, life, recordWent ? rival : record), recordWent ? rivalBefore : recordBefore)
        << "written, its move refused";
}

TEST_F(MovesOverTheWireTest, EveryKindsMoveIsRefusedByARivalThatWentLiveAfterTheCallersRead) {
    ASSERT_NO_FATAL_FAILURE(open("2016-12-01T09:00:00"));
    expectEveryKindHasItsLifecycle(*sandbox, lifecycles());
    for (const Lifecycle& life : lifecycles()) {
        SCOPED_TRACE(std::string(life.kind) + " " + life.rivalry);
        ASSERT_NO_FATAL_FAILURE(open(life.instant));
        const Json record = life.file(*this, 0);
        ASSERT_TRUE(record.is_object());
        std::optional<SignOffStart> starts;
        const long long head = life.book ? jsonInt(record, life.book->headField, -1) : -1;
        if (life.book) {
            starts = sandbox->applications().signOffStart(life.book->processCode);
            ASSERT_TRUE(starts);
            EXPECT_EQ(starts->refusal(life.who, head, chainOf(life.who, life.book->processCode)), "")
                << "the caller's read: it may go";
        }
        const std::string before = life.stateOf(*this, record);
        const Json history = life.book ? historyOf(*this, life, record) : Json();
        const Json rival = life.rival(*this, record);
        ASSERT_TRUE(rival.is_object());
        const Reply rivalWent = life.move(*this, rival);
        ASSERT_EQ(rivalWent.status, 200) << rivalWent.body.dump();
        const std::string refusal = rival == record ? life.again : life.refusal ? life.refusal : "";
        // The step that writes, its caller's check passed before the rival went: it judges
        // the records as stored now.
        if (starts) EXPECT_EQ(starts->start(life.who, head), refusal);
        const Reply moved = life.move(*this, record);
        EXPECT_EQ(moved.refusal(), refusal) << moved.body.dump();
        if (rival == record) continue;
        EXPECT_EQ(life.stateOf(*this, record), before) << "moved on, its move refused";
        if (life.book)
            EXPECT_EQ(historyOf(*this, life, record), history) << "an order kept for a start refused";
    }
}

// Each kind's record and its rival moved on at once from two devices, over rounds: exactly
// one of them goes, the other is refused in words and stays as it was.
TEST_F(MovesOverTheWireTest, OfTwoRivalsMovedOnAtOnceExactlyOneGoes) {
    for (const Lifecycle& life : lifecycles()) {
        SCOPED_TRACE(std::string(life.kind) + " " + life.rivalry);
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            ASSERT_NO_FATAL_FAILURE(open(life.instant));
            const Json record = life.file(*this, round);
            ASSERT_TRUE(record.is_object());
            const Json rival = life.rival(*this, record);
            ASSERT_TRUE(rival.is_object());
            // Each as stored before: the loser stays so, with no order kept for it.
            const auto recordBefore = asStored(*this, life, record), rivalBefore = asStored(*this, life, rival);
            Reply first, second;
            race([&] { first = life.move(*this, record); },
                 {[&](const std::atomic<bool>&) { second = life.move(*this, rival); }});
            expectExactlyOneWent(*this, life, record, rival, first, second, recordBefore, rivalBefore);
        }
    }
}

// The calls the sign-off service makes of a start, made here on the test's thread: the
// caller's read, then the step that writes. Answered as the route answers them.
Reply startOnTheBooks(const SignOffStart& starts, const SignOffRequest& s) {
    std::string refusal = starts.refusal(s.who, s.head, s.chain);
    if (refusal.empty()) refusal = starts.start(s.who, s.head);
    return refusal.empty() ? Reply{200, Json{{"success", true}}} : Reply{551, Json{{"errormessage", refusal}}};
}

// Each kind's move with its rival going live between two of the move's steps on the books
// (after what the steps before read, before the next one): at whichever step it comes,
// exactly one of the two goes, and the other is refused in words and stays as it was. A
// rule checked anywhere but in the step that writes lets both go. The sign-off service
// holds a lock of its own over all of a start, so that over the wire the rival could come
// only before the start read anything: a start is made of the service's own calls instead,
// each book step of which the rival can come before (over the wire, as her other device
// sends it). Where the rule reads what only others change (HR's row of a card exception),
// that change comes before each step in turn as well, and the move is refused in the rule's
// words.
TEST_F(MovesOverTheWireTest, ARivalGoingLiveBeforeAnyStepOfAMoveLetsExactlyOneGo) {
    for (const Lifecycle& life : lifecycles()) {
        SCOPED_TRACE(std::string(life.kind) + " " + life.rivalry);
        for (int step = 1;; ++step) {
            SCOPED_TRACE("the rival before step " + std::to_string(step));
            ASSERT_LE(step, 20) << "no move takes this many steps";
            ASSERT_NO_FATAL_FAILURE(open(life.instant));
            const Json record = life.file(*this, 0);
            ASSERT_TRUE(record.is_object());
            const Json rival = life.rival(*this, record);
            ASSERT_TRUE(rival.is_object());
            const auto recordBefore = asStored(*this, life, record), rivalBefore = asStored(*this, life, rival);
            std::optional<SignOffRequest> starting;
            std::optional<SignOffStart> starts;
            if (life.signOff) {
                starting = life.signOff(*this, record);
                starts = sandbox->applications().signOffStart(starting->process);
                ASSERT_TRUE(starts) << starting->process;
            }
            // The rival goes on from her other device while the move waits before its step:
            // the step after it sees it live.
            std::atomic<int> steps{0};
            std::atomic<bool> rivalMoved{false};
            Reply rivalReply;
            BookSteps::setWatch([&] {
                if (++steps != step) return;
                rivalReply = life.move(*this, rival);
                rivalMoved.store(true, std::memory_order_release);
            });
            const Reply moved = starting ? startOnTheBooks(*starts, *starting) : life.move(*this, record);
            BookSteps::setWatch({});
            if (!rivalMoved.load(std::memory_order_acquire)) {
                EXPECT_GT(step, 1) << "the move took no step on a book";
                break;
            }
            expectExactlyOneWent(*this, life, record, rival, moved, rivalReply, recordBefore, rivalBefore);
        }
        // What only others change, changed before any step of the move: the step that writes
        // reads it, and refuses the move in the rule's words.
        if (!life.othersChange) continue;
        ASSERT_TRUE(life.signOff) << "a change by others is made between the sign-off service's calls";
        for (int step = 1;; ++step) {
            SCOPED_TRACE("changed by others before step " + std::to_string(step));
            ASSERT_LE(step, 20) << "no move takes this many steps";
            ASSERT_NO_FATAL_FAILURE(open(life.instant));
            const Json record = life.file(*this, 0);
            ASSERT_TRUE(record.is_object());
            const std::string before = life.stateOf(*this, record);
            const SignOffRequest starting = life.signOff(*this, record);
            const auto starts = sandbox->applications().signOffStart(starting.process);
            ASSERT_TRUE(starts) << starting.process;
            std::atomic<int> steps{0};
            std::atomic<bool> changed{false};
            BookSteps::setWatch([&] {
                if (++steps != step) return;
                life.othersChange(*this, record);
                changed.store(true, std::memory_order_release);
            });
            const Reply moved = startOnTheBooks(*starts, starting);
            BookSteps::setWatch({});
            if (!changed.load(std::memory_order_acquire)) {
                EXPECT_GT(step, 1) << "the move took no step on a book";
                break;
            }
            EXPECT_EQ(moved.refusal(), life.othersRefusal) << moved.body.dump();
            EXPECT_EQ(life.stateOf(*this, record), before) << "moved on, judged by a rule read before the change";
        }
    }
}

// Of every kind, a record rejected (by its sign-off or by HR), edited and sent again is
// taken, and is in review again, as her list shows it.
TEST_F(MovesOverTheWireTest, ARejectedRecordOfEveryKindEditedAndSentAgainIsTaken) {
    ASSERT_NO_FATAL_FAILURE(open("2016-12-01T09:00:00"));
    expectEveryKindHasItsLifecycle(*sandbox, lifecycles());
    for (const Lifecycle& life : lifecycles()) {
        SCOPED_TRACE(std::string(life.kind) + " " + life.rivalry);
        ASSERT_NO_FATAL_FAILURE(open(life.instant));
        Json record = life.file(*this, 0);
        ASSERT_TRUE(record.is_object());
        if (life.book) ASSERT_EQ(life.move(*this, record).status, 200);
        record = life.reject(*this, record);
        ASSERT_TRUE(record.is_object());
        ASSERT_EQ(life.stateOf(*this, record), "X");
        const Reply edited = life.edit(*this, record);
        EXPECT_EQ(edited.status, 200) << edited.body.dump();
        const Reply again = life.move(*this, record);
        EXPECT_EQ(again.status, 200) << again.body.dump();
        EXPECT_EQ(life.stateOf(*this, record), life.movedState) << "sent again, and not in review";
        if (life.listPath) {
            const Json list = post(life.who, life.listPath, Json{{"page", 1}, {"pageSize", 100}, {"limit", 100}}).body;
            const Json* row = rowWith(list, life.listedAs->headField, jsonAsText(record[life.listedAs->headField]));
            ASSERT_TRUE(row) << "not in her list: " << list.dump();
            EXPECT_EQ(jsonText(*row, life.listedAs->stateField), life.movedState) << "her list shows it out of review";
        }
    }
}

}  // namespace
