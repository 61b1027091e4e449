#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/forms/ApplicationBook.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kNotOffered = "該床位已被佔用，請選擇其他床位！";

// The lounge as shipped: A0002 has filings and applications in every state; A0001 has
// neither; A0004 has a filing and no application.
class LoungeRoutesTest : public ::testing::Test {
protected:
    // The campus clock stands still at a fixed instant: a row's days, counted from today
    // call by call, are all of one today, whatever the day and hour the test runs at.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), "2026-12-16T23:59:30"));
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        her = sandbox->issueSession("A0002");
        other = sandbox->issueSession("A0001");
        third = sandbox->issueSession("A0004");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        return test::postToSandbox(*sandbox, "party/" + path, token, body);
    }
    Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    // A new group of her photos: a group backs one live application.
    std::string photosOf(const std::string& token) { return test::uploadPicture(*sandbox, token); }
    Answer save(const std::string& token, long long bed, int begin, int end, Json extra = Json::object()) {
        Json apply{{"specialWomanBedId", bed}, {"specialBeginDate", CampusClock().day(begin)}, {"specialEndDate", CampusClock().day(end)},
                   {"state", "0"}, {"applyType", "1"}, {"empNo", "A0002"}, {"applyFile", photosOf(token)}};
        apply.update(extra);
        return call("womanZone_saveBedApply.action", token, Json{{"apply", apply}});
    }
    // The bed numbers a room offers `token`'s employee, in the list's order.
    std::vector<std::string> bedsOfRoom(const std::string& token, long long roomId) {
        std::vector<std::string> beds;
        const Json offered = json(call("womanZone_queryAvailabelBedByRoomId.action", token, Json{{"roomId", roomId}}));
        for (const Json& bed : offered.value("specialWomanBedList", Json::array())) beds.push_back(jsonText(bed, "bedNo"));
        return beds;
    }
    // Hands a saved application over to sign-off, as the sign-off screen does.
    Answer start(const std::string& token, const Json& saved) {
        return test::postToSandbox(*sandbox, "workflow/workFlow_startProcessByFormNo.action", token,
                                   Json{{"formNo", "PU007"}, {"vars", Json::object()},
                                        {"userOrderId", saved["specialWroomApplyHId"]},
                                        {"modeles", test::signOffChain(*sandbox, token, "PU007")}});
    }
    Json records(const std::string& token) {
        return json(call("womanZone_queryRecordsByEmpNo.action", token, Json{{"empNo", "A0002"}}))["roomApplyInfoList"];
    }
    Answer remove(const std::string& token, const Json& id) {
        return call("womanZone_deleteRoomApplyInfoById.action", token, Json{{"roomApplyInfoId", id}});
    }
    // How many application records the server reads while `act` runs.
    std::size_t recordsRead(const std::function<void()>& act) {
        const std::size_t before = sandbox->applications().recordsVisited();
        act();
        return sandbox->applications().recordsVisited() - before;
    }

    test::TempHome home;
    ManualClockScope clock;
    std::unique_ptr<Sandbox> sandbox;
    std::string her, other, third;
};

TEST_F(LoungeRoutesTest, EachEmployeeSeesHerOwnApplicationsAndFilingWhateverTheBodyNames) {
    EXPECT_EQ(records(her).size(), 5u);
    EXPECT_TRUE(records(other).empty());
    EXPECT_TRUE(json(call("womanZone_queryRecentSpecialWomanApply.action", her)).contains("specialWomanApply"));
    EXPECT_FALSE(json(call("womanZone_queryRecentSpecialWomanApply.action", other)).contains("specialWomanApply"));
    EXPECT_EQ(call("womanZone_queryRecordsByEmpNo.action", "").status, 550);
}

// Free rooms and beds: a full area offers no room, a held or taken bed is not offered;
// A0002's draft holds no bed, her application in sign-off does.
TEST_F(LoungeRoutesTest, OnlyFreeRoomsAndBedsAreOffered) {
    auto rooms = [&](const char* area) {
        return json(call("womanZone_queryAvailableRoomByAreaType.action", her, Json{{"areaType", area}}))["specialWomanRoomList"];
    };
    EXPECT_EQ(rooms("1").size(), 2u);
    EXPECT_TRUE(rooms("2").empty());
    Json beds = json(call("womanZone_queryAvailabelBedByRoomId.action", her, Json{{"roomId", 11}}))["specialWomanBedList"];
    ASSERT_EQ(beds.size(), 2u);
    EXPECT_EQ(beds[0]["bedNo"], "A-01");
    EXPECT_EQ(beds[1]["bedNo"], "A-03");
}

TEST_F(LoungeRoutesTest, ABedGoesWithAFilingForAnOrderedPeriodAndNeverTwice) {
    struct Case {
        const char* what;
        std::string token;
        long long bed;
        int begin, end;
        const char* refusal;  // empty: granted
    };
    for (const Case& c : {Case{"no filing", other, 113, 100, 120, "請先備案再申請"},
                          Case{"reversed period", her, 113, 120, 100, "開始時間不能大於結束時間"},
                          // A0002's application in sign-off holds bed A-02 up to day 5: no list
                          // offers it today, for whatever days.
                          Case{"the bed another employee holds today", third, 112, 0, 3, kNotOffered},
                          Case{"the bed another employee holds today, for the days after", third, 112, 6, 8, kNotOffered},
                          // The seed marks B-01 taken, though no application holds it.
                          Case{"a bed the seed marks taken", third, 121, 100, 120, kNotOffered},
                          Case{"another bed of hers on those days", her, 113, 2, 30, "您在所選期間已有床位申請！"},
                          Case{"no such bed", her, 999, 100, 120, "床位不存在！"},
                          // Her draft for bed A-01 holds it for nobody.
                          Case{"the bed of another's draft", third, 111, 10, 60, ""},
                          Case{"a free bed on free days", her, 113, 100, 120, ""}}) {
        Answer answer = save(c.token, c.bed, c.begin, c.end);
        const std::string refusal = jsonText(parseJson(answer.body).value_or(Json::object()), "errormessage");
        EXPECT_EQ(answer.status == 200, !*c.refusal) << c.what << ": " << answer.body;
        EXPECT_EQ(refusal, c.refusal) << c.what;
    }
    Json saved = records(her)[0];
    EXPECT_EQ(saved["bedNo"], "A-03");
    EXPECT_EQ(saved["applyNo"], "A0002");
    EXPECT_EQ(saved["areaTypeDesc"], "一廠區");
    // Her rejected one may change; her application in sign-off may not.
    EXPECT_EQ(save(her, 311, 200, 210, {{"specialWroomApplyHId", 81005}}).status, 200);
    EXPECT_EQ(save(her, 311, 300, 310, {{"specialWroomApplyHId", 81002}}).status, 551);
}

// An application keeps the bed, the period and the photos it was checked for; the period
// lies within the days the form's pickers offer (from today to a year less a day on);
// who applies, her age, the type, the dates of filing, the state and the names are the
// server's, and unknown keys are not kept.
TEST_F(LoungeRoutesTest, AnApplicationKeepsItsCheckedColumnsAndTheServersOwn) {
    using namespace std::chrono;
    const auto today = *Request::readDay(CampusClock().day(0), '-');
    year_month_day nextYear{today.year() + years(1), today.month(), today.day()};
    if (!nextYear.ok()) nextYear = year_month_day_last(nextYear.year(), month_day_last(nextYear.month()));
    const int lastDay = int((sys_days(nextYear) - sys_days(today)).count()) - 1;
    struct Case {
        const char* what;
        Json apply;
        const char* refusal;  // empty: saved
    } cases[] = {
        {"a period from 2020 to 2099",
         {{"specialBeginDate", "2020-01-01T00:00:00"}, {"specialEndDate", "2099-12-31T00:00:00"}},
         "開始時間不能早於今天！"},
        {"a start yesterday", {{"specialBeginDate", CampusClock().day(-1)}}, "開始時間不能早於今天！"},
        {"a start today", {{"specialBeginDate", CampusClock().day(0)}}, ""},
        {"an end a year less a day on", {{"specialEndDate", CampusClock().day(lastDay)}}, ""},
        {"an end a year on", {{"specialEndDate", CampusClock().day(lastDay + 1)}}, "結束時間不能晚於一年之後！"},
        {"no photos", {{"applyFile", ""}}, "請先上傳所需照片!"},
        {"another employee's photos", {{"applyFile", photosOf(her)}}, "附件不存在或不是您的附件！"},
        // Days read as calendar days: as text, 02-31 would come after 02-30 and both
        // within the year.
        {"a start on 30 February",
         {{"specialBeginDate", "2027-02-30T00:00:00"}, {"specialEndDate", "2027-02-31T00:00:00"}},
         "請選擇孕期/哺乳期的開始與結束時間！"},
        {"an end on 31 April", {{"specialEndDate", "2027-04-31T00:00:00"}}, "請選擇孕期/哺乳期的開始與結束時間！"},
    };
    // A0004 holds no bed, so that any period of hers may be saved.
    std::size_t granted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Answer answer = save(third, 113, 100, 120, c.apply);
        EXPECT_EQ(answer.status, *c.refusal ? 551 : 200) << answer.body;
        EXPECT_EQ(jsonText(json(answer), "errormessage"), c.refusal);
        granted += answer.status == 200;
    }
    EXPECT_EQ(records(third).size(), granted);  // nothing refused was kept
    // Forged columns: an age of 200, a filing date of 2000, type 9, approved, another room.
    Answer forged = save(her, 113, 100, 120,
                         {{"age", 200}, {"applyDate", "2000-01-01T00:00:00"}, {"applyType", "9"}, {"state", "2"},
                          {"roomName", "總經理室"}, {"costNo", "D999"}, {"applyName", "某人"},
                          {"padding", std::string(1 << 20, 'x')}});
    ASSERT_EQ(forged.status, 200) << forged.body.substr(0, 200);
    Json saved = records(her)[0];
    EXPECT_EQ(saved["formNo"], json(forged)["apply"]["formNo"]);
    EXPECT_EQ(saved["age"], int(today.year()) - 1993);  // HR has her born in 1993
    EXPECT_EQ(jsonText(saved, "applyDate").substr(0, 10), CampusClock().day(0).substr(0, 10));
    EXPECT_EQ(saved["applyType"], "1");
    EXPECT_EQ(saved["state"], "0");
    EXPECT_EQ(saved["roomName"], "A棟休息室");
    EXPECT_EQ(saved["costNo"], "D100");
    EXPECT_EQ(saved["applyName"], "李美麗");
    EXPECT_FALSE(saved.contains("padding"));
}

// The list asks for no period: a bed held for later days stays on it today. A saved
// draft holds no bed; of two drafts for one bed on overlapping days the first to go to
// sign-off takes those days, and the save and the start refuse them to the other.
TEST_F(LoungeRoutesTest, ABedHeldForLaterDaysIsOfferedTodayAndTheFirstToGoToSignOffTakesThem) {
    Answer theirs = save(third, 113, 100, 120);
    ASSERT_EQ(theirs.status, 200) << theirs.body;
    EXPECT_EQ(bedsOfRoom(her, 11), (std::vector<std::string>{"A-01", "A-03"}));
    Answer mine = save(her, 113, 110, 130);
    ASSERT_EQ(mine.status, 200) << mine.body;
    Answer started = start(third, json(theirs)["apply"]);
    ASSERT_EQ(started.status, 200) << started.body;
    EXPECT_EQ(bedsOfRoom(her, 11), (std::vector<std::string>{"A-01", "A-03"}));
    struct Case {
        const char* what;
        int begin, end;
        const char* refusal;  // empty: saved
    };
    for (const Case& c : {Case{"overlapping their first day", 90, 100, "該床位在所選期間已被申請！"},
                          Case{"within their days", 105, 106, "該床位在所選期間已被申請！"},
                          Case{"overlapping their last day", 120, 125, "該床位在所選期間已被申請！"},
                          Case{"the days before", 60, 99, ""}, Case{"the days after", 121, 125, ""}}) {
        Answer answer = save(her, 113, c.begin, c.end);
        EXPECT_EQ(answer.status, *c.refusal ? 551 : 200) << c.what << ": " << answer.body;
        EXPECT_EQ(jsonText(json(answer), "errormessage"), c.refusal) << c.what;
    }
    Answer late = start(her, json(mine)["apply"]);
    EXPECT_EQ(late.status, 551);
    EXPECT_EQ(jsonText(json(late), "errormessage"), "該床位在所選期間已被申請！");
    Answer again = save(her, 113, 110, 130, {{"specialWroomApplyHId", json(mine)["apply"]["specialWroomApplyHId"]}});
    EXPECT_EQ(jsonText(json(again), "errormessage"), "該床位在所選期間已被申請！");
}

// The day asked about is today at the campus: a hold keeps its bed off the list from its
// first day to its last, both included. A0002's application in sign-off holds A-02 from
// ten days ago to day 5.
TEST_F(LoungeRoutesTest, AHoldKeepsItsBedOffTheListOnItsOwnDaysOnly) {
    // The server and the test's days on one clock that the test moves.
    test::StillClockScope scope;
    const WallTime began = scope.at();
    SetUp();
    EXPECT_EQ(bedsOfRoom(third, 11), (std::vector<std::string>{"A-01", "A-03"}));
    scope.clock().setWallNow(began + std::chrono::hours(5 * 24));
    EXPECT_EQ(bedsOfRoom(third, 11), (std::vector<std::string>{"A-01", "A-03"})) << "on its last day";
    scope.clock().setWallNow(began + std::chrono::hours(6 * 24));
    EXPECT_EQ(bedsOfRoom(third, 11), (std::vector<std::string>{"A-01", "A-02", "A-03"})) << "the day after";
    // Held from tomorrow: offered today; from today: not.
    ASSERT_EQ(start(third, json(save(third, 113, 1, 2))["apply"]).status, 200);
    EXPECT_EQ(bedsOfRoom(her, 11), (std::vector<std::string>{"A-01", "A-02", "A-03"}));
    ASSERT_EQ(start(her, json(save(her, 111, 0, 0))["apply"]).status, 200);
    EXPECT_EQ(bedsOfRoom(third, 11), (std::vector<std::string>{"A-02", "A-03"}));
}

// Four short stays a year ahead, by one employee, on four beds of three areas: every
// area offers today what it offered before.
TEST_F(LoungeRoutesTest, ShortHoldsAYearAheadLeaveTodaysListsFull) {
    auto everything = [&](const std::string& token) {
        Json offered = Json::object();
        for (const char* area : {"1", "2", "3"}) {
            Json rooms = json(call("womanZone_queryAvailableRoomByAreaType.action", token, Json{{"areaType", area}}));
            for (const Json& room : rooms["specialWomanRoomList"]) {
                const long long id = jsonInt(room, "specialWomanRoomId", -1);
                offered[jsonText(room, "roomName")] = bedsOfRoom(token, id);
            }
        }
        return offered;
    };
    const Json before = everything(her);
    ASSERT_EQ(before.size(), 3u) << before.dump();  // A棟, B棟, 宿舍: area 2 is full
    int day = 330;
    for (long long bed : {111, 113, 122, 311}) {
        Answer saved = save(third, bed, day, day + 1);
        ASSERT_EQ(saved.status, 200) << bed << ": " << saved.body;
        Answer started = start(third, json(saved)["apply"]);
        ASSERT_EQ(started.status, 200) << bed << ": " << started.body;
        day += 3;
    }
    EXPECT_EQ(everything(her), before);
    EXPECT_EQ(everything(third), before);
}

TEST_F(LoungeRoutesTest, OnlyHerOwnOpenOrRejectedApplicationsAreDeleted) {
    const char* remove = "womanZone_deleteRoomApplyInfoById.action";
    EXPECT_EQ(call(remove, other, Json{{"roomApplyInfoId", "81001"}}).status, 551);
    EXPECT_EQ(call(remove, her, Json{{"roomApplyInfoId", "81002"}}).status, 551);  // in sign-off
    EXPECT_EQ(call(remove, her, Json{{"roomApplyInfoId", "81001"}}).status, 200);
    EXPECT_EQ(records(her).size(), 4u);
}

// A hold is the live state of the application on the bed it names now: it ends when the
// signers reject it, and moves with the bed she changes her rejected application to.
TEST_F(LoungeRoutesTest, AHoldFollowsItsApplicationsStateAndBed) {
    Answer saved = save(third, 113, 0, 3);
    ASSERT_EQ(saved.status, 200) << saved.body;
    const Json head = json(saved)["apply"]["specialWroomApplyHId"];
    auto reject = [&] {
        ASSERT_TRUE(sandbox->applications().setStateOfHead("A0004", kLoungeApplications, head.get<long long>(), "X"));
    };
    using Beds = std::vector<std::string>;
    EXPECT_EQ(bedsOfRoom(her, 11), (Beds{"A-01", "A-03"})) << "a draft";
    ASSERT_EQ(start(third, json(saved)["apply"]).status, 200);
    EXPECT_EQ(bedsOfRoom(her, 11), (Beds{"A-01"})) << "in sign-off";
    ASSERT_NO_FATAL_FAILURE(reject());
    EXPECT_EQ(bedsOfRoom(her, 11), (Beds{"A-01", "A-03"})) << "rejected";
    Answer moved = save(third, 111, 0, 3, {{"specialWroomApplyHId", head}});
    ASSERT_EQ(moved.status, 200) << moved.body;
    ASSERT_EQ(start(third, json(moved)["apply"]).status, 200);
    EXPECT_EQ(bedsOfRoom(her, 11), (Beds{"A-03"})) << "moved to A-01 and in sign-off again";
    ASSERT_NO_FATAL_FAILURE(reject());
    ASSERT_EQ(remove(third, head).status, 200);
    EXPECT_EQ(bedsOfRoom(her, 11), (Beds{"A-01", "A-03"})) << "rejected and deleted";
}

// A0004's application, saved for A-01 and changed to A-03 before it went to sign-off,
// holds A-03 from day 100 to day 120: another's save of A-03 on those days is refused,
// A-01 is free again, and she holds no second bed then.
TEST_F(LoungeRoutesTest, AHoldAfterItsBedChangedRefusesItsNewBedAndHerSecondBed) {
    Answer saved = save(third, 111, 100, 120);
    ASSERT_EQ(saved.status, 200) << saved.body;
    Answer moved = save(third, 113, 100, 120, {{"specialWroomApplyHId", json(saved)["apply"]["specialWroomApplyHId"]}});
    ASSERT_EQ(moved.status, 200) << moved.body;
    ASSERT_EQ(start(third, json(moved)["apply"]).status, 200);
    struct Case {
        const char* what;
        std::string token;
        long long bed;
        int begin, end;
        const char* refusal;  // empty: saved
    };
    for (const Case& c : {Case{"another's, on her first day", her, 113, 90, 100, "該床位在所選期間已被申請！"},
                          Case{"another's, on her last day", her, 113, 120, 125, "該床位在所選期間已被申請！"},
                          Case{"another's, on the days after", her, 113, 121, 125, ""},
                          Case{"another's, of the bed she left, on her days", her, 111, 100, 120, ""},
                          Case{"her own second bed, on her days", third, 111, 110, 115, "您在所選期間已有床位申請！"},
                          Case{"her own second bed, on the days before", third, 111, 90, 99, ""}}) {
        Answer answer = save(c.token, c.bed, c.begin, c.end);
        EXPECT_EQ(answer.status, *c.refusal ? 551 : 200) << c.what << ": " << answer.body;
        EXPECT_EQ(jsonText(json(answer), "errormessage"), c.refusal) << c.what;
    }
}

// With 2,000 drafts of other employees on the dormitory's beds, a list of the first
// area's rooms and beds reads the applications naming those beds (A0002's, a handful),
// a save and its start of sign-off those of the bed and of the applicant; an application
// that leaves a bed, by a change or a deletion, is read no more for it.
TEST_F(LoungeRoutesTest, ALookUpReadsTheApplicationsOfItsBedsAndOfTheApplicantOnly) {
    const std::vector<std::string> others{"A0001", "A0003", "A0005", "A0006", "B3001", "B3002", "B5001", "B5002"};
    std::vector<std::string> days;
    for (int day = 0; day <= 300; ++day) days.push_back(CampusClock().day(day));
    for (long long n = 0; n < 2000; ++n)
        sandbox->applications().add(others[std::size_t(n) % others.size()], kLoungeApplications,
                                    Json{{"specialWroomApplyHId", 3000000 + n}, {"specialWomanBedId", 311 + n % 2},
                                         {"specialBeginDate", days[std::size_t(n % 300)]},
                                         {"specialEndDate", days[std::size_t(n % 300 + 1)]}, {"state", "0"}});
    constexpr std::size_t kAHandful = 100;
    auto listRead = [&] {
        return recordsRead([&] {
            call("womanZone_queryAvailableRoomByAreaType.action", third, Json{{"areaType", "1"}});
            bedsOfRoom(third, 11);
        });
    };
    const std::size_t listed = listRead();
    EXPECT_LT(listed, kAHandful);
    // Her other draft lies in the dormitory, so that a look-up of a bed she left would
    // read it.
    ASSERT_EQ(save(third, 312, 100, 120).status, 200);
    Answer saved;
    EXPECT_LT(recordsRead([&] { saved = save(third, 113, 100, 120); }), kAHandful) << "the save";
    ASSERT_EQ(saved.status, 200) << saved.body;
    const Json head = json(saved)["apply"]["specialWroomApplyHId"];
    EXPECT_GT(listRead(), listed) << "a list with her draft on A-03";
    ASSERT_EQ(save(third, 311, 100, 120, {{"specialWroomApplyHId", head}}).status, 200);
    EXPECT_EQ(listRead(), listed) << "her draft moved to the dormitory";
    Answer back = save(third, 113, 100, 120, {{"specialWroomApplyHId", head}});
    ASSERT_EQ(back.status, 200) << back.body;
    Answer started;
    EXPECT_LT(recordsRead([&] { started = start(third, json(back)["apply"]); }), kAHandful) << "the start of sign-off";
    ASSERT_EQ(started.status, 200) << started.body;
    ASSERT_TRUE(sandbox->applications().setStateOfHead("A0004", kLoungeApplications, head.get<long long>(), "X"));
    ASSERT_EQ(remove(third, head).status, 200);
    EXPECT_EQ(listRead(), listed) << "her application deleted";
}

}  // namespace
