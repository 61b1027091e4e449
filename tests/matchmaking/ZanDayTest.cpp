#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/CampusCalendar.h"
#include "core/DBConnect.h"
#include "core/Navigator.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/member/MeetingHeadImgCell.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "matchmaking/records/OwnProfileId.h"
#include "platform/ui/Button.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/support/SandboxCalls.h"

namespace hv::test {
namespace {

// The member page against the sandbox, whose clock is the test's: the ten zans a day
// the phone offers and the ten the server takes are of one day, the campus's, on a
// phone set to GMT. The shipped members: A0005 (a man, id 111) and A0006 (a woman,
// id 101), both single; B1001 a woman (id 103).
class ZanDayTest : public AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStr = sandbox_.origin() + "/vlhb/";
        DBConnect::sharedDBConnect().openDB();
        DBConnect::sharedDBConnect().createTables();
    }
    void TearDown() override { DBConnect::sharedDBConnect().closeDB(); }

    // The clock at `campusTime` ("yyyy-MM-dd HH:mm" at the campus).
    void campusAt(const std::string& campusTime) {
        auto at = CampusCalendar::read(campusTime, "yyyy-MM-dd HH:mm");
        ASSERT_TRUE(at) << campusTime;
        clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970()))));
    }
    void logIn(const std::string& userNo, const std::string& sex, long long profileId) {
        tokens_[userNo] = sandbox_.issueSession(userNo);
        loginAs(userNo, tokens_[userNo], Json{{"empSex", sex}, {"deptNo", "D100"}});
        OwnProfileId::store(profileId, userNo);
    }
    // Opens the member page of `empNo` as the logged-in employee.
    std::shared_ptr<MeetingHeadImgCell> openPage(const std::string& empNo) {
        auto page = Navigator::make<MeetingVIPInfoTableViewController>(MeetingBoard::kStoryboard,
                                                                       MeetingBoard::kMemberDetail);
        page->empNo = empNo;
        window_ = show(page);
        settle();
        page_ = page;
        return page->headCell;
    }
    // Taps the zan as a person does and lets the answer come.
    bool tapZan(MeetingHeadImgCell& cell) {
        const bool tapped = driver().tap(cell.zanBtn).ok;
        settle();
        return tapped;
    }
    // The member's count of zans as the server keeps it, read by `viewer`.
    long long likeNum(const std::string& viewer, const std::string& empNo) {
        auto answer = postToSandbox(sandbox_, "hr/dating_queryMemberByEmpNo.action", tokens_[viewer],
                                    Json{{"empNo", empNo}});
        return jsonInt(parseJson(answer.body).value_or(Json())["datingMember"], "likeNum");
    }

    hv::sandbox::Sandbox sandbox_;
    std::map<std::string, std::string> tokens_;
    std::shared_ptr<MeetingVIPInfoTableViewController> page_;
    std::shared_ptr<Window> window_;
};

// Ten zans at campus 07:30; at 08:00, when GMT's day turns, the day is still the same
// on both sides: the button shows the day's zans given and a tap is refused on the
// phone with the limit; at the campus's midnight both sides start the next ten.
TEST_F(ZanDayTest, TheTenOfACampusDayHoldOnBothSidesAcrossEightOClock) {
    DeviceZone gmt("UTC");
    campusAt("2026-03-10 07:30");
    logIn("A0005", "1", 111);
    const long long before = likeNum("A0005", "B1001");
    auto cell = openPage("B1001");
    ASSERT_TRUE(cell);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(tapZan(*cell)) << "zan " << i + 1;
    EXPECT_EQ(likeNum("A0005", "B1001"), before + 10);
    EXPECT_TRUE(overlayTexts().empty());

    for (const char* campus : {"2026-03-10 08:00", "2026-03-10 23:59"}) {
        SCOPED_TRACE(campus);
        campusAt(campus);
        cell = openPage("B1001");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->zanBtn->accessibilityLabel(), "已讚");
        tapZan(*cell);
        EXPECT_EQ(overlayTexts(), std::vector<std::string>{"每天最多給ta點10個贊哦。"});
        EXPECT_EQ(likeNum("A0005", "B1001"), before + 10);
        clock().advance(Seconds(5));  // the message fades
        settle();
    }

    campusAt("2026-03-11 00:00");
    cell = openPage("B1001");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->zanBtn->accessibilityLabel(), "讚");
    ASSERT_TRUE(tapZan(*cell));
    EXPECT_EQ(likeNum("A0005", "B1001"), before + 11);
    EXPECT_EQ(cell->zanBtn->accessibilityLabel(), "已讚");
}

// A0006 has given A0005 the day's ten from another phone; on this one her count is
// empty, so the zan goes, and the server's refusal is shown to her.
TEST_F(ZanDayTest, AZanTheServerRefusesSaysWhy) {
    DeviceZone gmt("UTC");
    campusAt("2026-03-10 07:30");
    logIn("A0006", "0", 101);
    const long long before = likeNum("A0006", "A0005");
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(postToSandbox(sandbox_, "hr/dating_updateLikeNum.action", tokens_["A0006"],
                                Json{{"datingMemberId", 111}})
                      .status,
                  200);
    auto cell = openPage("A0005");
    ASSERT_TRUE(cell);
    ASSERT_TRUE(tapZan(*cell));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"每天最多給ta點10個贊哦。"});
    EXPECT_EQ(likeNum("A0006", "A0005"), before + 10);
    EXPECT_TRUE(cell->zanBtn->isEnabled());
    EXPECT_EQ(cell->zanBtn->currentTitle(), std::to_string(before + 10));
}

}  // namespace
}  // namespace hv::test
