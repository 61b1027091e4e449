#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;

namespace {

// The shipped courseware KJ001: video 6001 (ten minutes) seeded as A0001's, 33 per cent
// of it studied; document 6002 (five minutes' play time) and video 6003 (five minutes)
// studied by nobody. KJ004, studied by A0002 in nothing: picture 6023 (no play time) and
// the one-page document 6024 (a minute's play time). Time moves on a clock the test holds.
class StudyRateRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    ManualClockScope clock;

    void pass(std::chrono::seconds seconds) { clock.clock().setWallNow(clock.clock().wallNow() + seconds); }
    // The courseware's page, which lists the chapters and opens none of them.
    void openPage(const std::string& who, const char* coursewareNo) {
        ASSERT_EQ(call("kvt/mobilejuri/queryIosDetail.action", who, Json{{"coursewareNo", coursewareNo}}).status, 200);
    }
    // A chapter's study asked, as the app asks it when it opens the chapter.
    void askStudy(const std::string& who, long long fileInfoId) {
        ASSERT_EQ(call("kvt/mobilejuri/queryIosStudyDetail.action", who, Json{{"cid", fileInfoId}}).status, 200);
    }
    void open(const std::string& who) {
        for (long long id : {5001, 5002, 5003}) ASSERT_NO_FATAL_FAILURE(askStudy(who, id));
    }
    // A chapter's file fetched from the learning server, with `who`'s token ("": none).
    int fetchFile(const std::string& who, const std::string& fileUrl) {
        sandbox::Request r;
        r.method = "GET";
        r.path = "kvt/resources/download/" + fileUrl;
        if (!who.empty()) r.headers.emplace("token", tokens[who]);
        return sandbox->dispatch(r).status;
    }
    // The chapter's rate after a report claiming all of it, and the courseware's progress.
    std::pair<long long, long long> claimWhole(const std::string& who, long long listId,
                                               const char* coursewareNo = "KJ001") {
        Json answer = json(call("kvt/mobilejuri/updateCoursewareListUserStuLog.action", who,
                                Json{{"coursewareNo", coursewareNo}, {"coursewareListId", listId}, {"studyTime", 600000},
                                     {"studyRate", 100}}));
        for (const auto& chapter : answer.value("courseList", Json::array()))
            if (jsonInt(chapter, "coursewareListId") == listId)
                return {jsonInt(chapter, "studyRate"), jsonInt(chapter, "totalStudyRate")};
        ADD_FAILURE() << "no chapter " << listId << " in " << answer.dump();
        return {-1, -1};
    }
    // The progress the study records show of KJ001 ("" when there is no record).
    std::string recordedRate(const std::string& who) {
        Json records = json(call("kvt/mobilejuri/studyRecord.action", who, Json{{"page", 1}, {"limit", 100}}));
        for (const auto& record : records.value("userStuLog", Json::array()))
            if (jsonText(record, "coursewareNo") == "KJ001") return jsonText(record, "stuRate");
        return "";
    }
};

// A report raises a chapter's rate only as far as the time credited for it covers: none for
// a chapter never opened, the share of a video's or a document's play time credited; the
// courseware's progress, which the study records show, follows.
TEST_F(StudyRateRoutesTest, TheRateRisesOnlyAsFarAsTheCreditedTimeCovers) {
    // Never opened: neither her chapters nor her courseware move.
    EXPECT_EQ(claimWhole("A0002", 6002), (std::pair<long long, long long>{0, 0}));
    EXPECT_EQ(claimWhole("A0002", 6003), (std::pair<long long, long long>{0, 0}));
    EXPECT_EQ(recordedRate("A0002"), "0");

    // Opened, then a minute of the video: a minute of five is 20 per cent.
    ASSERT_NO_FATAL_FAILURE(open("A0002"));
    pass(std::chrono::seconds(60));
    EXPECT_EQ(claimWhole("A0002", 6003), (std::pair<long long, long long>{20, 6}));  // (0 + 0 + 20) / 3
    EXPECT_EQ(recordedRate("A0002"), "6");
    // Five seconds of a document of five minutes' play time: 2 per cent, however many of
    // its pages the report claims; its whole play time: all of it.
    pass(std::chrono::seconds(5));
    EXPECT_EQ(claimWhole("A0002", 6002), (std::pair<long long, long long>{2, 7}));  // (2 + 0 + 20) / 3
    pass(std::chrono::seconds(300));
    EXPECT_EQ(claimWhole("A0002", 6002), (std::pair<long long, long long>{100, 40}));

    // A0001 had 198 of 600 seconds (33 per cent); a minute more makes 258, 43 per cent.
    ASSERT_NO_FATAL_FAILURE(open("A0001"));
    pass(std::chrono::seconds(60));
    EXPECT_EQ(claimWhole("A0001", 6001).first, 43);
    // A second report at once adds no time, so no rate.
    EXPECT_EQ(claimWhole("A0001", 6001).first, 43);
    // The whole chapter once the time covers it.
    pass(std::chrono::seconds(600));
    EXPECT_EQ(claimWhole("A0001", 6001).first, 100);
}

// The courseware's page lists its chapters and opens none: a chapter is credited only once
// it was itself opened, by its file served to the employee or its study asked by them. A
// picture then counts whole; a document with a play time as far as the time covers it,
// and the reader's own flow (the play time spent in it) earns all of it.
TEST_F(StudyRateRoutesTest, AChapterIsCreditedOnlyOnceItWasItselfOpened) {
    const long long picture = 6023, card = 6024;
    ASSERT_NO_FATAL_FAILURE(openPage("A0002", "KJ004"));
    pass(std::chrono::seconds(3));
    EXPECT_EQ(claimWhole("A0002", card, "KJ004"), (std::pair<long long, long long>{0, 0}));
    pass(std::chrono::seconds(3));
    EXPECT_EQ(claimWhole("A0002", picture, "KJ004"), (std::pair<long long, long long>{0, 0}));

    // Served to another employee, or to nobody's session: not hers.
    ASSERT_EQ(fetchFile("A0001", "courseware/kj004/card.pdf"), 200);
    ASSERT_EQ(fetchFile("", "courseware/kj004/panel-signs.png"), 200);
    pass(std::chrono::seconds(3));
    EXPECT_EQ(claimWhole("A0002", card, "KJ004"), (std::pair<long long, long long>{0, 0}));
    pass(std::chrono::seconds(3));
    EXPECT_EQ(claimWhole("A0002", picture, "KJ004"), (std::pair<long long, long long>{0, 0}));

    // Her own opening: the picture's file served to her, the document's study asked.
    ASSERT_EQ(fetchFile("A0002", "courseware/kj004/panel-signs.png"), 200);
    ASSERT_NO_FATAL_FAILURE(askStudy("A0002", 5024));
    pass(std::chrono::seconds(3));
    EXPECT_EQ(claimWhole("A0002", card, "KJ004"), (std::pair<long long, long long>{5, 1}));  // 3 s of a minute
    pass(std::chrono::seconds(3));
    EXPECT_EQ(claimWhole("A0002", picture, "KJ004"), (std::pair<long long, long long>{100, 21}));  // (5 + 100) / 5
    pass(std::chrono::seconds(60));
    EXPECT_EQ(claimWhole("A0002", card, "KJ004"), (std::pair<long long, long long>{100, 40}));
}

}  // namespace
