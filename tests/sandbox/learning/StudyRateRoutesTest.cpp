#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;

namespace {

// The shipped courseware KJ001: video 6001 (ten minutes) seeded as A0001's, 33 per cent
// of it studied; document 6002 and video 6003 (five minutes) studied by nobody. Time moves
// on a clock the test holds.
class StudyRateRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    ManualClockScope clock;

    void pass(std::chrono::seconds seconds) { clock.clock().setWallNow(clock.clock().wallNow() + seconds); }
    void open(const std::string& who) {
        ASSERT_EQ(call("kvt/mobilejuri/queryIosDetail.action", who, Json{{"coursewareNo", "KJ001"}}).status, 200);
    }
    // The chapter's rate after a report claiming all of it, and the courseware's progress.
    std::pair<long long, long long> claimWhole(const std::string& who, long long listId) {
        Json answer = json(call("kvt/mobilejuri/updateCoursewareListUserStuLog.action", who,
                                Json{{"coursewareNo", "KJ001"}, {"coursewareListId", listId}, {"studyTime", 600000},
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
// a chapter never opened, a video's share of its length credited, a document's pages once
// time was spent in it; the courseware's progress, which the study records show, follows.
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
    // The document read since it was opened: all its pages.
    pass(std::chrono::seconds(5));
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

}  // namespace
