/*
 * Runs song requests through their whole life in the sandbox: listing, looking up whom to greet,
 * uploading a voice, filing, closing after the play day, and downloading. Requests are dispatched
 * directly, without a port. A voice wish takes two calls: the upload answers with a path, and the
 * request then names that path as its wish. Many checks therefore depend on order, because a voice
 * is used up by the request that takes it and dropped by one that is refused. Tests that depend on
 * dates set the clock before they build their sandbox, since the seeds are dated by it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/media/Mp3Audio.h"
#include "platform/media/Mp3Encoder.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/Mp3Samples.h"
#include "tests/support/SandboxCalls.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The song routes over the shipped requests: 48 not rejected, A0001's five in every state,
// A0005's twenty closed ones in December 2026.
class SongRoutesTest : public ::testing::Test {
protected:
    // Hands the request straight to the sandbox's dispatcher. An empty token or range leaves its
    // header out, so the same helper serves calls without a session and whole downloads.
    Answer call(const std::string& path, const std::string& token, const Json& body = Json::object(),
                const std::string& range = {}) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/" + path;
        if (!token.empty()) r.headers.emplace("token", token);
        if (!range.empty()) r.headers.emplace("range", range);
        r.body = body.dump();
        return sandbox.dispatch(r);
    }
    // The page size is sent as text by default, as the tests of the lists expect it to be
    // understood. An answer that is not JSON becomes null, so the comparisons fail instead of
    // throwing.
    Json page(const std::string& path, const std::string& token, int number, const Json& size = "10") {
        return parseJson(call(path, token, {{"page", number}, {"pageSize", size}}).body).value_or(Json());
    }
    // The list of all requests answers without a token, while the list of one's own needs a
    // session.
    static constexpr const char* kAll = "hr_nau/RequestSong_queryRequestSongs.action";
    static constexpr const char* kOwn = "hr/RequestSong_queryRequestSongsByEmp.action";
    // Declared before the sandbox, so it already holds while the sandbox is seeded and is released
    // only after the sandbox is gone.
    test::StillClockScope still;  // one today for the test and the server
    Sandbox sandbox;
};

TEST_F(SongRoutesTest, TheOwnListHoldsTheTokensEmployeesRequestsOnly) {
    std::set<std::string> states;
    Json own = page(kOwn, sandbox.issueSession("A0001"), 1);
    EXPECT_EQ(own["total"], 5);
    for (Json& request : own["requestSongList"]) {
        EXPECT_EQ(request["requestEmpName"], "王小明");
        states.insert(request["status"].get<std::string>());
    }
    // The set shows that the five requests cover all three states, the rejected "3" included,
    // which the public list leaves out.
    EXPECT_EQ(states, (std::set<std::string>{"1", "2", "3"}));
    Json other = page(kOwn, sandbox.issueSession("A0002"), 1);
    EXPECT_EQ(other["total"], 3);
    for (Json& request : other["requestSongList"]) EXPECT_EQ(request["requestEmpName"], "李美麗");
    // Without a session there is no own list at all.
    EXPECT_EQ(call(kOwn, "").status, 550);
}

TEST_F(SongRoutesTest, TheListOfAllComesInPagesOfTheTextSizeAndLeavesOutRejectedRequests) {
    const std::string token = sandbox.issueSession("A0003");
    std::size_t rows = 0;
    bool withoutSong = false, personTargets = false, departmentTargets = false, voice = false;
    // 48 requests make four pages of 10 and a last one of 8.
    for (int number = 1; number <= 5; ++number) {
        Json answer = page(kAll, token, number);
        EXPECT_EQ(answer["total"], 48);
        for (Json& request : answer["requestSongList"]) {
            ++rows;
            EXPECT_NE(request["status"], "3");
            // The flags gather over all pages, because the test needs each kind of request to
            // occur somewhere, not in a given row.
            withoutSong |= !request.contains("song");
            // Only targets that are persons carry a name here; for the other target types the name
            // has to be absent.
            personTargets |= request["targetType"] == "1" && request["targetList"][0].contains("targetName");
            departmentTargets |= request["targetType"] != "1" && !request["targetList"][0].contains("targetName");
            voice |= request["wishType"] == "B" && request["wishLength"].is_number();
        }
    }
    // Together with the total of 48 on each page, this shows that paging neither drops nor repeats
    // a number of rows.
    EXPECT_EQ(rows, 48u);
    EXPECT_TRUE(withoutSong && personTargets && departmentTargets && voice);
}

TEST_F(SongRoutesTest, SongsAndWishesAreMp3sOfTheirLengthAndALostSongIsMissing) {
    // The list and the downloads below are all asked for without a token.
    Json first = page(kAll, "", 1)["requestSongList"][0];
    const std::string song = first["song"]["songPath"], wish = first["wishes"];
    Answer whole = call("resources/download/" + song, "");
    ASSERT_EQ(whole.status, 200);
    auto audio = Mp3Audio::inspect(whole.body);
    ASSERT_TRUE(audio);
    // 3 * 60 + 52 = 232 seconds.
    EXPECT_NEAR(audio->seconds, 232, 0.25);  // the first request's song runs 3:52
    // A player's first range tells the same length.
    Answer start = call("resources/download/" + song, "", Json::object(), "bytes=0-4095");
    // 206 is partial content: the range was honoured and the body holds only its bytes.
    ASSERT_EQ(start.status, 206);
    // The body is just the first 4096 bytes, so the size of the whole file is passed along for the
    // length to be worked out from.
    EXPECT_NEAR(Mp3Audio::inspect(start.body, std::int64_t(whole.body.size()))->seconds, 232, 0.25);

    // The length shown in the list has to match the audio itself to within a quarter of a second.
    auto voice = Mp3Audio::inspect(call("resources/download/" + wish, "").body);
    ASSERT_TRUE(voice);
    EXPECT_NEAR(voice->seconds, first["wishLength"].get<double>(), 0.25);
    EXPECT_EQ(call("resources/download/songs/lost-track.mp3", "").status, 404);
}

TEST_F(SongRoutesTest, TheDirectoryAnswersASessionsKeywordByKind) {
    // This path is in the same group as the public list, yet it answers only within a session.
    const char* path = "hr_nau/RequestSong_queryInfoByEmpNo.action";
    EXPECT_EQ(call(path, "", {{"keyword", "張"}, {"type", "1"}, {"page", 1}, {"pageSize", 10}}).status, 550);
    const std::string token = sandbox.issueSession("A0001");
    std::size_t rows = 0;
    for (int page = 1; page <= 3; ++page) {
        Json answer = parseJson(call(path, token, {{"keyword", "張"}, {"type", "1"}, {"page", page}, {"pageSize", 10}}).body)
                          .value_or(Json());
        // The total is that of the whole search on each page, while the rows come as 10, 10 and 3.
        EXPECT_EQ(answer["total"], 23);
        rows += answer["employeeList"].size();
    }
    EXPECT_EQ(rows, 23u);
    Json departments = parseJson(call(path, token, {{"keyword", "製造"}, {"type", "2"}, {"page", 1}, {"pageSize", 10}}).body)
                           .value_or(Json());
    EXPECT_EQ(departments["total"], 2);
    // Departments arrive under the same "employeeList" key as persons. Comparing the whole object
    // also shows that a department row has no further fields.
    EXPECT_EQ(departments["employeeList"][0], (Json{{"deptNo", "D300"}, {"deptDesc", "製造一處"}}));
}

TEST_F(SongRoutesTest, ARequestIsFiledForTheTokensEmployeeWithinTheFormsRules) {
    const std::string a0001 = sandbox.issueSession("A0001"), a0002 = sandbox.issueSession("A0002");
    // Builds the upload as the server sees it once the form is parsed: a file part plus its name
    // as a parameter.
    auto upload = [&](const std::string& token, std::string bytes) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/hr/voiceUpload.action";
        r.headers.emplace("token", token);
        r.params.emplace("filesFileName", "wishVoice.mp3");
        r.files.push_back({"files", "wishVoice.mp3", "audio/mp3", std::move(bytes)});
        return sandbox.dispatch(r);
    };
    // A shipped wish recording doubles as a valid upload, and its bytes are compared again after
    // the round trip.
    const std::string mp3 = call("resources/download/songs/wishes/wish-01.mp3", "").body;
    // 400 refuses bytes that are not a usable MP3, whereas 551 further down refuses a request that
    // breaks a rule.
    EXPECT_EQ(upload(a0001, "not an mp3").status, 400);
    const std::string mine = jsonText(*parseJson(upload(a0001, mp3).body), "voicePath");
    // Uploaded by the other employee, so the case below fails for its owner and not because the
    // voice is missing.
    const std::string theirs = jsonText(*parseJson(upload(a0002, mp3).body), "voicePath");
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(call("resources/download/" + mine, "").body, mp3);

    auto request = [&](const Json& changes) {
        // A form that passes as it stands. It plays on the second day from now, the earliest day
        // the cases show to be accepted, as the first is refused. The target's name differs from
        // the directory's on purpose, to see which of the two is filed.
        Json form{{"songName", "晨光小路"}, {"singer", "林曉風"}, {"wishes", "生日快樂"}, {"wishType", "A"},
                  {"targetType", "1"}, {"targetList", {{{"targetNo", "C0101"}, {"targetName", "別名"}}}},
                  {"playDate", CampusClock().day(2).substr(0, 10) + "T00:00:00"}, {"wishLength", ""}};
        // A change replaces its whole key, so a changed target list takes the place of the default
        // one and is not merged with it.
        for (auto it = changes.begin(); it != changes.end(); ++it) form[it.key()] = it.value();
        return Json{{"requestSong", form}};
    };
    const Json six = Json::array({{{"targetNo", "C0101"}}, {{"targetNo", "C0102"}}, {{"targetNo", "C0103"}},
                                  {{"targetNo", "C0104"}}, {{"targetNo", "C0105"}}, {{"targetNo", "C0106"}}});
    struct Case {
        const char* what;
        Json changes;
        int status;
    };
    // The order matters: "my voice" uses the recording up, so "my voice once more" is refused for
    // the same form. In "a person as a department" only the type changes, so the person's number
    // is looked up among the departments and not found.
    const std::vector<Case> cases = {
        {"a written wish", Json::object(), 200},
        {"a department", {{"targetType", "2"}, {"targetList", {{{"targetNo", "D300"}}}}}, 200},
        {"my voice", {{"wishType", "B"}, {"wishes", mine}, {"wishLength", "2.000000"}}, 200},
        {"another's voice", {{"wishType", "B"}, {"wishes", theirs}, {"wishLength", "2.000000"}}, 551},
        {"my voice once more", {{"wishType", "B"}, {"wishes", mine}, {"wishLength", "2.000000"}}, 551},
        {"tomorrow", {{"playDate", CampusClock().day(1).substr(0, 10) + "T00:00:00"}}, 551},
        {"no target", {{"targetList", Json::array()}}, 551},
        {"six targets", {{"targetList", six}}, 551},
        {"an unknown person", {{"targetList", {{{"targetNo", "Z9999"}}}}}, 551},
        {"a person as a department", {{"targetType", "2"}}, 551},
        {"twice the same", {{"targetList", {{{"targetNo", "C0101"}}, {{"targetNo", "C0101"}}}}}, 551},
        {"no singer", {{"singer", ""}}, 551},
        {"no wish", {{"wishes", ""}}, 551},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call("hr_nau/RequestSong_submitRequestSong.action", a0001, request(c.changes)).status, c.status) << c.what;
    // A form that is valid in itself is still refused without a session.
    EXPECT_EQ(call("hr_nau/RequestSong_submitRequestSong.action", "", request(Json::object())).status, 550);

    Json own = page(kOwn, a0001, 1);
    // Five seeded requests and the three cases that were accepted.
    EXPECT_EQ(own["total"], 8);
    // The list is newest first, so the voice, accepted third, leads it, followed by the department
    // and then the written wish.
    Json voice = own["requestSongList"][0];
    EXPECT_EQ(voice["status"], "1");
    EXPECT_EQ(voice["requestEmpName"], "王小明");
    EXPECT_EQ(voice["wishes"], mine);
    // Row 2 is the written wish; the name sent with it was replaced by the one belonging to the
    // number.
    EXPECT_EQ(own["requestSongList"][2]["targetList"][0]["targetName"], "張一帆");  // from the directory
    // The other employee's upload and its refused use have filed nothing in her list.
    EXPECT_EQ(page(kOwn, a0002, 1)["total"], 3);
}

// Her requests under review are bounded: the twentieth is taken, the next refused, and
// another employee's are her own. (Played forty days on: in a month no seeded request of
// hers is played in.)
TEST_F(SongRoutesTest, TwentyRequestsUnderReviewAtMostAnEmployee) {
    const std::string a0001 = sandbox.issueSession("A0001"), a0002 = sandbox.issueSession("A0002");
    auto file = [&](const std::string& token, const Json& wish) {
        Json form{{"songName", "晨光小路"}, {"singer", "林曉風"}, {"wishType", "A"}, {"wishes", "生日快樂"},
                  {"targetType", "1"}, {"targetList", {{{"targetNo", "C0101"}}}},
                  {"playDate", CampusClock().day(40).substr(0, 10) + "T00:00:00"}};
        // Both callers here pass an empty object or a few keys, which overwrite the defaults one
        // by one.
        for (auto it = wish.begin(); it != wish.end(); ++it) form[it.key()] = it.value();
        return call("hr_nau/RequestSong_submitRequestSong.action", token, Json{{"requestSong", form}});
    };
    // Counting what is seeded first lets the loop fill up to the bound however many requests the
    // seeds leave under review.
    const std::size_t seeded = sandbox.ledger().count("A0001", "song requests under review");
    // With twenty or more already there the loop would file nothing and the bound would not be
    // tested.
    ASSERT_LT(seeded, 20u);
    for (std::size_t n = seeded; n < 19; ++n) ASSERT_EQ(file(a0001, Json::object()).status, 200) << n;
    EXPECT_EQ(sandbox.ledger().count("A0001", "song requests under review"), 19u);
    EXPECT_EQ(file(a0001, Json::object()).status, 200) << "the twentieth";
    const Answer refused = file(a0001, Json::object());
    EXPECT_EQ(refused.status, 551);
    EXPECT_EQ(jsonText(*parseJson(refused.body), "errormessage"), "審核中的點歌已達20筆，請待審核後再點歌！");
    // The refused request left nothing behind in the count.
    EXPECT_EQ(sandbox.ledger().count("A0001", "song requests under review"), 20u);
    // The bound is kept for each employee, so a full one does not hold back the next.
    EXPECT_EQ(file(a0002, Json::object()).status, 200) << "another employee";
}

// A request under review whose play date has passed reads closed ("2") and no longer
// counts under review; what closes stays as history, at most twenty of her requests
// played in one month, in any state.
TEST(SongsByDateTest, ARequestClosesOnceItsDayHasPassedAndAMonthTakesTwenty) {
    // Set up before the sandbox, because both the seeding and the closing of requests go by this
    // clock.
    ManualClockScope scope;
    // Turns nine in the morning of a campus day into seconds since 1970 and moves the wall clock
    // there.
    const auto setDay = [&](const char* campusDay) {
        const auto at = CampusClock::read(std::string(campusDay) + "T09:00:00");
        ASSERT_TRUE(at);
        scope.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970()))));
    };
    ASSERT_NO_FATAL_FAILURE(setDay("2030-03-01"));
    Sandbox sandbox;  // seeded on this day: A0003's request played today waits for review
    const auto call = [&](const char* path, const Json& body) {
        Request r;
        r.method = "POST";
        r.path = std::string("vlhb/") + path;
        // Each call gets a new session, so no token has to last through the jumps of the clock.
        r.headers.emplace("token", sandbox.issueSession("A0003"));
        r.body = body.dump();
        return sandbox.dispatch(r);
    };
    const auto file = [&](const char* playDay) {
        const Json form{{"songName", "晨光小路"}, {"singer", "林曉風"}, {"wishType", "A"}, {"wishes", "生日快樂"},
                        {"targetType", "1"}, {"targetList", {{{"targetNo", "C0101"}}}},
                        {"playDate", std::string(playDay) + "T00:00:00"}};
        return call("hr_nau/RequestSong_submitRequestSong.action", Json{{"requestSong", form}});
    };
    // Her own list's states, by play day.
    const auto states = [&] {
        // A multiset keeps equal states apart: fifteen closed requests on one day stay fifteen
        // entries, where a set would show one.
        std::map<std::string, std::multiset<std::string>> byDay;
        // The large page brings the whole list in one answer.
        const Json own = parseJson(call("hr/RequestSong_queryRequestSongsByEmp.action",
                                        Json{{"page", 1}, {"pageSize", "100"}}).body).value_or(Json());
        for (const Json& row : own.value("requestSongList", Json::array()))
            byDay[jsonText(row, "playDate").substr(0, 10)].insert(jsonText(row, "status"));
        return byDay;
    };
    const char* kind = "song requests under review";
    EXPECT_EQ(states()["2030-03-01"], (std::multiset<std::string>{"1"})) << "played today: still under review";
    EXPECT_EQ(sandbox.ledger().count("A0003", kind), 1u);
    ASSERT_NO_FATAL_FAILURE(setDay("2030-03-02"));
    EXPECT_EQ(states()["2030-03-01"], (std::multiset<std::string>{"2"})) << "played yesterday: closed";
    // Once closed, the request frees its place under the bound of requests under review.
    EXPECT_EQ(sandbox.ledger().count("A0003", kind), 0u);

    // Fifteen stay below the bound of twenty under review, so the refusal at the end can only come
    // from the count for the month.
    for (int i = 0; i < 15; ++i) ASSERT_EQ(file("2030-04-05").status, 200) << i;
    EXPECT_EQ(sandbox.ledger().count("A0003", kind), 15u);
    ASSERT_NO_FATAL_FAILURE(setDay("2030-04-06"));
    // Counted before the list is asked for again, so the closing does not depend on someone
    // reading the list.
    EXPECT_EQ(sandbox.ledger().count("A0003", kind), 0u) << "all fifteen played";
    const std::vector<std::string> fifteenClosed(15, "2");
    EXPECT_EQ(states()["2030-04-05"], (std::multiset<std::string>(fifteenClosed.begin(), fifteenClosed.end())));
    // 15 closed and 5 under review make April's twenty, although only five of them still count
    // under review.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(file("2030-04-20").status, 200) << i;
    // The same form is refused for the last day of April and taken for the first of May, so the
    // count goes by the month of the play day.
    struct Case {
        const char* playDay;
        int status;
        const char* refusal;
    } cases[] = {
        {"2030-04-30", 551, "同一月份播放的點歌已達20筆，請改選其他月份！"},  // April's twenty-first
        {"2030-05-01", 200, ""},
    };
    for (const Case& c : cases) {
        const Answer answer = file(c.playDay);
        EXPECT_EQ(answer.status, c.status) << c.playDay << " " << answer.body;
        // For an accepted request the message has to read as empty.
        EXPECT_EQ(jsonText(parseJson(answer.body).value_or(Json()), "errormessage"), c.refusal) << c.playDay;
    }
}

// A song and its singer hold at most 100 characters, a written wish 70 (its field's hint),
// Chinese or not; a longer one is refused in words that name the bound, an empty one as
// empty.
TEST_F(SongRoutesTest, TheTextsOfARequestAreBoundedInCharactersAndTheWordsSayTheBound) {
    const std::string a0001 = sandbox.issueSession("A0001");
    const auto repeated = [](const std::string& character, std::size_t n) {
        std::string text;
        // Repeats whole characters, so a count of 100 means 100 characters, which is 300 bytes for
        // a Chinese one.
        for (std::size_t i = 0; i < n; ++i) text += character;
        return text;
    };
    struct Case {
        const char* key;
        std::string text;
        const char* refusal;  // empty: filed
    };
    // The pairs on either side of a bound differ by one character. 100 Chinese characters pass at
    // 300 bytes while 101 letters fail at 101 bytes, which rules out a count in bytes.
    const Case cases[] = {
        {"songName", repeated("歌", 100), ""},
        {"songName", repeated("歌", 101), "歌曲名稱不能超過100字！"},
        {"songName", repeated("a", 101), "歌曲名稱不能超過100字！"},
        {"songName", "", "請填寫歌曲和歌手！"},
        {"singer", repeated("唱", 100), ""},
        {"singer", repeated("唱", 101), "歌手名稱不能超過100字！"},
        {"singer", "", "請填寫歌曲和歌手！"},
        {"wishes", repeated("祝", 71), ""},  // past the form's hint, which holds nothing back
        {"wishes", repeated("祝", 333), ""},
        {"wishes", repeated("祝", 334), "祝福內容不能超過333字！"},
        {"wishes", repeated("w", 334), "祝福內容不能超過333字！"},
        {"wishes", "", "請填寫祝福！"},
    };
    for (const Case& c : cases) {
        Json form{{"songName", "晨光小路"}, {"singer", "林曉風"}, {"wishType", "A"}, {"wishes", "生日快樂"},
                  {"targetType", "1"}, {"targetList", {{{"targetNo", "C0101"}}}},
                  {"playDate", CampusClock().day(40).substr(0, 10) + "T00:00:00"}};
        // Only one field is replaced in a form that is valid otherwise, so the refusal is due to
        // that field.
        form[c.key] = c.text;
        const Answer answer = call("hr_nau/RequestSong_submitRequestSong.action", a0001, Json{{"requestSong", form}});
        // The refusal's first character decides: an empty text starts with the terminating zero,
        // and the request is then expected to be filed.
        EXPECT_EQ(answer.status, *c.refusal ? 551 : 200) << c.key << " of " << c.text.size() << " bytes";
        EXPECT_EQ(jsonText(parseJson(answer.body).value_or(Json()), "errormessage"), c.refusal)
            << c.key << " of " << c.text.size() << " bytes";
    }
    // What was filed is kept whole.
    const Json own = page(kOwn, a0001, 1);
    // Four cases were filed, newest first: the wish of 333, the wish of 71, the singer and the
    // song name.
    EXPECT_EQ(jsonText(own["requestSongList"][0], "wishes"), repeated("祝", 333));
    // The song name was the first one filed, so it is the last of the four.
    EXPECT_EQ(jsonText(own["requestSongList"][3], "songName"), repeated("歌", 100));
}

// On the first of December A0005's month is full: twenty requests of his play in it. The
// form uploads the voice anew for each send, and a request refused, by whatever rule, lets
// go of the voice it named, so five refusals leave him free to send a sixth for January;
// a voice of someone else's named in a refused request stays hers; a caller that uploads
// and never sends still meets the bound of unsent voices.
TEST(SongVoicesTest, ARefusedRequestLetsGoOfTheVoiceItNamed) {
    // The clock has to stand at the first of December before the sandbox is seeded, for the seeded
    // month and the play days below to fit.
    ManualClockScope scope;
    const auto at = CampusClock::read("2026-12-01T10:00:00");
    ASSERT_TRUE(at);
    scope.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970()))));
    Sandbox sandbox;
    const std::string a0005 = sandbox.issueSession("A0005"), a0001 = sandbox.issueSession("A0001");
    const auto upload = [&](const std::string& token) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/hr/voiceUpload.action";
        r.headers.emplace("token", token);
        r.params.emplace("filesFileName", "wishVoice.mp3");
        r.files.push_back({"files", "wishVoice.mp3", "audio/mp3", test::voiceMp3(3)});
        return sandbox.dispatch(r);
    };
    // Gives an empty path when the upload was refused, which the callers check before they go on.
    const auto voiceOf = [&](const std::string& token) {
        return jsonText(parseJson(upload(token).body).value_or(Json()), "voicePath");
    };
    const auto file = [&](const std::string& token, const std::string& voice, const char* playDay,
                          const Json& changes = Json::object()) {
        Json form{{"songName", "晨光小路"}, {"singer", "林曉風"}, {"wishType", "B"}, {"wishes", voice},
                  {"wishLength", "3.000000"}, {"targetType", "1"}, {"targetList", {{{"targetNo", "C0101"}}}},
                  {"playDate", std::string(playDay) + "T00:00:00"}};
        for (auto it = changes.begin(); it != changes.end(); ++it) form[it.key()] = it.value();
        return test::postToSandbox(sandbox, "hr_nau/RequestSong_submitRequestSong.action", token,
                                   Json{{"requestSong", form}});
    };
    // Reads the ledger's count of uploads that no request has taken yet, the number the bound of
    // five applies to.
    const auto unsent = [&](const char* who) { return sandbox.ledger().count(who, "unsent voices"); };
    // A download without a token: 200 while the voice is kept, 404 once it has been let go.
    const auto served = [&](const std::string& voice) {
        Request r;
        r.method = "GET";
        r.path = "vlhb/resources/download/" + voice;
        return sandbox.dispatch(r).status;
    };
    struct Case {
        const char* what;
        const char* playDay;
        Json changes;
        const char* refusal;
    };
    const Json unknown = Json::array({{{"targetNo", "Z9999"}}});
    // There are more cases than the five unsent voices allowed, so if refused requests kept
    // theirs, the sixth upload would fail. "tomorrow" also falls in the full December, yet the
    // answer names the date rule, so that one is told first.
    const std::vector<Case> cases = {
        {"December full", "2026-12-25", Json::object(), "同一月份播放的點歌已達20筆，請改選其他月份！"},
        {"December full, again", "2026-12-25", Json::object(), "同一月份播放的點歌已達20筆，請改選其他月份！"},
        {"December full, a third time", "2026-12-24", Json::object(), "同一月份播放的點歌已達20筆，請改選其他月份！"},
        {"December full, a fourth time", "2026-12-31", Json::object(), "同一月份播放的點歌已達20筆，請改選其他月份！"},
        {"December full, a fifth time", "2026-12-25", Json::object(), "同一月份播放的點歌已達20筆，請改選其他月份！"},
        {"tomorrow", "2026-12-02", Json::object(), "播放日期須在兩天之後！"},
        {"a song name too long", "2027-01-05", {{"songName", std::string(101, 's')}}, "歌曲名稱不能超過100字！"},
        {"a person nobody knows", "2027-01-05", {{"targetList", unknown}}, "祝福對象有誤！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own upload, because the refusal before it has dropped the previous
        // voice.
        const std::string voice = voiceOf(a0005);
        ASSERT_FALSE(voice.empty());
        EXPECT_EQ(unsent("A0005"), 1u);
        const Answer refused = file(a0005, voice, c.playDay, c.changes);
        EXPECT_EQ(refused.status, 551);
        EXPECT_EQ(jsonText(parseJson(refused.body).value_or(Json()), "errormessage"), c.refusal);
        EXPECT_EQ(unsent("A0005"), 0u) << "the refused request's voice still counts against him";
        EXPECT_EQ(served(voice), 404);
        // January still has room and the form is otherwise valid, so this refusal comes from the
        // missing voice alone.
        EXPECT_EQ(file(a0005, voice, "2027-01-05").status, 551) << "a voice let go is taken by no request";
    }
    // January, as the words ask: the voice uploaded for it is taken with the request.
    const std::string january = voiceOf(a0005);
    // The second upload in the message runs only when the assertion fails, to show why the first
    // was refused.
    ASSERT_FALSE(january.empty()) << "the upload was refused: " << upload(a0005).body;
    ASSERT_EQ(file(a0005, january, "2027-01-05").status, 200);
    const Json own = parseJson(test::postToSandbox(sandbox, "hr/RequestSong_queryRequestSongsByEmp.action", a0005,
                                                   Json{{"page", 1}, {"pageSize", "10"}})
                                   .body)
                         .value_or(Json());
    // The twenty seeded requests and this one.
    EXPECT_EQ(own["total"], 21);
    EXPECT_EQ(jsonText(own["requestSongList"][0], "wishes"), january);
    EXPECT_EQ(jsonText(own["requestSongList"][0], "playDate"), "2027-01-05T00:00:00");
    EXPECT_EQ(jsonDouble(own["requestSongList"][0], "wishLength"), 3);
    // A voice that was sent stays available for download, although it no longer counts as unsent.
    EXPECT_EQ(served(january), 200);
    EXPECT_EQ(unsent("A0005"), 0u);

    // Her voice named in his refused request is hers still, and hers to send.
    const std::string hers = voiceOf(a0001);
    // This one is refused for the full month, with a voice that is not his.
    EXPECT_EQ(file(a0005, hers, "2026-12-25").status, 551);
    // January is open to him, so here the refusal is about whose voice it is.
    EXPECT_EQ(file(a0005, hers, "2027-01-06").status, 551);
    // Neither refusal took the voice from her: it still counts as hers and can be sent in the next
    // step.
    EXPECT_EQ(unsent("A0001"), 1u);
    EXPECT_EQ(file(a0001, hers, "2027-01-06").status, 200);

    // Uploads never sent: the fifth is taken, the sixth refused.
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(upload(a0005).status, 200) << i;
    const Answer sixth = upload(a0005);
    EXPECT_EQ(sixth.status, 551);
    EXPECT_EQ(jsonText(parseJson(sixth.body).value_or(Json()), "errormessage"), "未發送的語音已達5筆，請先點歌或一小時後再試！");
}

// A voice wish is an MP3 of 1 to 30 seconds, its tag at most 16 KB, at a name nobody
// guesses, filed with the length the MP3 has; an employee holds a few unsent ones,
// dropped after an hour.
TEST_F(SongRoutesTest, AVoiceWishKeepsTheLengthOfItsMp3) {
    ManualClockScope clock;
    const std::string a0001 = sandbox.issueSession("A0001"), a0002 = sandbox.issueSession("A0002");
    auto mp3 = [](double seconds) { return test::voiceMp3(seconds); };
    auto upload = [&](const std::string& token, const std::string& bytes) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/hr/voiceUpload.action";
        r.headers.emplace("token", token);
        // The upload is also accepted without the separate file name parameter that the other
        // tests send.
        r.files.push_back({"files", "wishVoice.mp3", "audio/mp3", bytes});
        return sandbox.dispatch(r);
    };
    auto pathOf = [](const Answer& a) { return jsonText(parseJson(a.body).value_or(Json()), "voicePath"); };
    // The claimed length goes into the form as text, so the cases can claim something other than
    // what the MP3 holds.
    auto file = [&](const std::string& token, const std::string& path, const char* claimed) {
        Json form{{"songName", "晨光小路"}, {"singer", "林曉風"}, {"wishes", path}, {"wishType", "B"},
                  {"targetType", "1"}, {"targetList", {{{"targetNo", "C0101"}}}},
                  {"playDate", CampusClock().day(2).substr(0, 10) + "T00:00:00"}, {"wishLength", claimed}};
        return call("hr_nau/RequestSong_submitRequestSong.action", token, Json{{"requestSong", form}}).status;
    };
    // The recorder's MP3s carry their encoder's delay and padding, so their length is
    // the sound's own; one without that information is taken as running over by them.
    struct Case {
        const char* what;
        std::string bytes;
        // The length the form states, often wrong on purpose: the 1 s voice claims 30 and is filed
        // as 1.
        const char* claimed;
        // The upload's status: 400 when the bytes are not accepted as a clean run of MP3 frames,
        // 551 when they are but the sound is too short or too long. 5 s and 183 s back to back
        // read as one MP3 of 188 s, hence 551.
        int status;
        // The length found in the list afterwards, in whole seconds rounded up: 5.05 gives 6 and
        // 12.3 gives 13. It is 0 where the upload is refused and nothing gets filed.
        double filed;
    } cases[] = {{"0.9 s", mp3(0.9), "30.000000", 551, 0},
                 {"1 s", mp3(1.0), "30.000000", 200, 1},
                 {"5.05 s, just above a whole second", mp3(5.05), "6.000000", 200, 6},
                 {"12.3 s", mp3(12.3), "2.000000", 200, 13},
                 {"30 s", mp3(30.0), "1.000000", 200, 30},
                 {"30.5 s", mp3(30.5), "30.000000", 551, 0},
                 {"4.5 s without gapless information", test::bareVoiceMp3(4.5), "5.000000", 200, 5},
                 {"20 s under a summary frame claiming 138 frames", test::withSummaryClaiming(mp3(20), 138),
                  "5.000000", 400, 0},
                 {"5 s, then 512 KB that is no audio", mp3(5) + std::string(512 * 1024, 'x'), "5.000000", 400, 0},
                 {"5 s, a gap, then 183 s more", mp3(5) + std::string(4096, '\0') + test::bareVoiceMp3(183),
                  "5.000000", 400, 0},
                 {"5 s and 183 s of frames back to back", test::bareVoiceMp3(5) + test::bareVoiceMp3(183),
                  "5.000000", 551, 0},
                 // A phone plays these; the server keeps only frames, under an ID3 tag at most.
                 {"5 s closed by an ID3v1 tag", mp3(5) + test::id3v1Tag(), "5.000000", 200, 5},
                 {"5 s closed by an APEv2 tag", mp3(5) + test::apeTag(), "5.000000", 400, 0},
                 {"5 s closed by an APEv2 and an ID3v1 tag", mp3(5) + test::apeTag() + test::id3v1Tag(),
                  "5.000000", 400, 0},
                 {"5 s whose last frame is cut", mp3(5).substr(0, mp3(5).size() - 20), "5.000000", 400, 0},
                 {"5 s, then 1 KB that is no audio", mp3(5) + std::string(1024, 'x'), "5.000000", 400, 0},
                 {"5 s, then frames at another rate", mp3(5) + test::bareVoiceMp3(1, 8000, 8), "5.000000", 400, 0},
                 {"5 s behind a 16 KB tag", test::withId3Tag(mp3(5), 16 * 1024), "5.000000", 200, 5},
                 {"5 s behind a tag a byte over 16 KB", test::withId3Tag(mp3(5), 16 * 1024 + 1), "5.000000", 400, 0},
                 {"5 s behind a 1.5 MB tag", test::withId3Tag(mp3(5), 1536 * 1024), "5.000000", 400, 0}};
    std::set<std::string> paths;
    std::size_t taken = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Answer uploaded = upload(a0001, c.bytes);
        EXPECT_EQ(uploaded.status, c.status) << uploaded.body;
        // A refused upload has no path, so there is nothing to file or to compare.
        if (c.status != 200) continue;
        ++taken;
        const std::string path = pathOf(uploaded);
        EXPECT_TRUE(std::regex_match(path, std::regex("songs/wishes/[0-9a-f]{32}\\.mp3"))) << path;
        paths.insert(path);
        // Filed at once, so the voice no longer counts as unsent. Seven cases are accepted, and
        // left unsent they would run into the bound of five.
        ASSERT_EQ(file(a0001, path, c.claimed), 200);
        const Json own = page(kOwn, a0001, 1).value("requestSongList", Json::array());
        ASSERT_FALSE(own.empty());
        // The newest request is in row 0, and its length has to come from the MP3 and not from the
        // claim.
        EXPECT_EQ(jsonDouble(own[0], "wishLength"), c.filed);
    }
    // Two uploads sharing a name would leave the set smaller than the number taken.
    EXPECT_EQ(paths.size(), taken);

    // Five unsent at a time; another employee is not held back by them.
    std::vector<std::string> unsent;
    for (int i = 0; i < 5; ++i) unsent.push_back(pathOf(upload(a0002, mp3(2))));
    const auto sixthRefused = upload(a0002, mp3(2));
    EXPECT_EQ(sixthRefused.status, 551);
    EXPECT_NE(sixthRefused.body.find("未發送的語音已達5筆"), std::string::npos) << sixthRefused.body;
    EXPECT_EQ(upload(a0001, mp3(2)).status, 200);
    // Sending one voice frees a place, so the upload after it is accepted again.
    ASSERT_EQ(file(a0002, unsent[0], "2.000000"), 200);
    const std::string sixth = pathOf(upload(a0002, mp3(2)));
    EXPECT_FALSE(sixth.empty());
    // An hour on by the campus clock, the unsent ones are gone at the next upload; the sent
    // one stays.
    sandbox.operate("clock", {"advance", "3601"});
    // Four old voices and the sixth had filled the bound of five, so this upload passes only
    // because they were dropped. 3601 seconds is one second past the hour.
    EXPECT_EQ(upload(a0002, mp3(2)).status, 200);
    EXPECT_EQ(call("resources/download/" + unsent[1], "").status, 404);
    // A voice that was dropped can no longer be sent with a request.
    EXPECT_EQ(file(a0002, unsent[1], "2.000000"), 551);
    EXPECT_EQ(call("resources/download/" + unsent[0], "").status, 200);
}

// The public list names the targets without their numbers; one's own list keeps them.
TEST_F(SongRoutesTest, ThePublicListLeavesOutTheTargetsNumbers) {
    // Records that at least one named target was seen; without it the test would also pass on
    // empty lists.
    bool persons = false;
    // Three pages cover the first 30 of the 48 public requests.
    for (int number = 1; number <= 3; ++number) {
        const Json rows = page(kAll, "", number).value("requestSongList", Json::array());
        for (const Json& request : rows)
            for (const Json& target : request.value("targetList", Json::array())) {
                EXPECT_FALSE(target.contains("targetNo")) << request.dump();
                persons |= !jsonText(target, "targetName").empty();
            }
    }
    EXPECT_TRUE(persons);
    bool numbered = false;
    const Json own = page(kOwn, sandbox.issueSession("A0001"), 1).value("requestSongList", Json::array());
    for (const Json& request : own)
        for (const Json& target : request.value("targetList", Json::array()))
            numbered |= !jsonText(target, "targetNo").empty();
    // One's own list has to show at least one number, so the public list's silence is a choice of
    // that list and not a gap in the data.
    EXPECT_TRUE(numbered);
}

}  // namespace
