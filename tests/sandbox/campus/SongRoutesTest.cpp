#include <gtest/gtest.h>

#include <set>

#include "platform/media/Mp3Audio.h"
#include "sandbox/Sandbox.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The song routes over the shipped requests: 28 not rejected, A0001's five in every state.
class SongRoutesTest : public ::testing::Test {
protected:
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
    Json page(const std::string& path, const std::string& token, int number, const Json& size = "10") {
        return parseJson(call(path, token, {{"page", number}, {"pageSize", size}}).body).value_or(Json());
    }
    static constexpr const char* kAll = "hr_nau/RequestSong_queryRequestSongs.action";
    static constexpr const char* kOwn = "hr/RequestSong_queryRequestSongsByEmp.action";
    Sandbox sandbox;
};

TEST_F(SongRoutesTest, TheOwnListHoldsTheTokensEmployeesRequestsOnly) {
    std::set<std::string> states;
    Json own = page(kOwn, sandbox.issueSession("A0001"), 1);
    EXPECT_EQ(own["total"], 5);
    for (const Json& request : own["requestSongList"]) {
        EXPECT_EQ(request["requestEmpName"], "王小明");
        states.insert(request["status"].get<std::string>());
    }
    EXPECT_EQ(states, (std::set<std::string>{"1", "2", "3"}));
    const Json other = page(kOwn, sandbox.issueSession("A0002"), 1);
    EXPECT_EQ(other["total"], 3);
    for (const Json& request : other["requestSongList"]) EXPECT_EQ(request["requestEmpName"], "李美麗");
    // Without a session there is no own list at all.
    EXPECT_EQ(call(kOwn, "").status, 550);
}

TEST_F(SongRoutesTest, TheListOfAllComesInPagesOfTheTextSizeAndLeavesOutRejectedRequests) {
    const std::string token = sandbox.issueSession("A0003");
    std::size_t rows = 0;
    bool withoutSong = false, personTargets = false, departmentTargets = false, voice = false;
    for (int number = 1; number <= 3; ++number) {
        Json answer = page(kAll, token, number);
        EXPECT_EQ(answer["total"], 28);
        for (const Json& request : answer["requestSongList"]) {
            ++rows;
            EXPECT_NE(request["status"], "3");
            withoutSong |= !request.contains("song");
            personTargets |= request["targetType"] == "1" && request["targetList"][0].contains("targetName");
            departmentTargets |= request["targetType"] != "1" && !request["targetList"][0].contains("targetName");
            voice |= request["wishType"] == "B" && request["wishLength"].is_number();
        }
    }
    EXPECT_EQ(rows, 28u);
    EXPECT_TRUE(withoutSong && personTargets && departmentTargets && voice);
}

TEST_F(SongRoutesTest, SongsAndWishesAreMp3sOfTheirLengthAndALostSongIsMissing) {
    const Json first = page(kAll, "", 1)["requestSongList"][0];
    const std::string song = first["song"]["songPath"], wish = first["wishes"];
    Answer whole = call("resources/download/" + song, "");
    ASSERT_EQ(whole.status, 200);
    auto audio = Mp3Audio::inspect(whole.body);
    ASSERT_TRUE(audio);
    EXPECT_NEAR(audio->seconds, 232, 0.25);  // the first request's song runs 3:52
    // A player's first range tells the same length.
    Answer start = call("resources/download/" + song, "", Json::object(), "bytes=0-4095");
    ASSERT_EQ(start.status, 206);
    EXPECT_NEAR(Mp3Audio::inspect(start.body, std::int64_t(whole.body.size()))->seconds, 232, 0.25);

    auto voice = Mp3Audio::inspect(call("resources/download/" + wish, "").body);
    ASSERT_TRUE(voice);
    EXPECT_NEAR(voice->seconds, first["wishLength"].get<double>(), 0.25);
    EXPECT_EQ(call("resources/download/songs/lost-track.mp3", "").status, 404);
}

TEST_F(SongRoutesTest, TheDirectoryAnswersASessionsKeywordByKind) {
    const char* path = "hr_nau/RequestSong_queryInfoByEmpNo.action";
    EXPECT_EQ(call(path, "", {{"keyword", "張"}, {"type", "1"}, {"page", 1}, {"pageSize", 10}}).status, 550);
    const std::string token = sandbox.issueSession("A0001");
    std::size_t rows = 0;
    for (int page = 1; page <= 3; ++page) {
        Json answer = parseJson(call(path, token, {{"keyword", "張"}, {"type", "1"}, {"page", page}, {"pageSize", 10}}).body)
                          .value_or(Json());
        EXPECT_EQ(answer["total"], 23);
        rows += answer["employeeList"].size();
    }
    EXPECT_EQ(rows, 23u);
    Json departments = parseJson(call(path, token, {{"keyword", "製造"}, {"type", "2"}, {"page", 1}, {"pageSize", 10}}).body)
                           .value_or(Json());
    EXPECT_EQ(departments["total"], 2);
    EXPECT_EQ(departments["employeeList"][0], (Json{{"deptNo", "D300"}, {"deptDesc", "製造一處"}}));
}

}  // namespace
