/*
 * Checks how a member record is turned into what is shown of it: the description line, the age,
 * the name and like texts, and the picture. Most cases take the shared sample member, change a few
 * values and compare the result. The picture arrives through a callback, so that test calls settle
 * before it reads the outcome. The last test covers the request body builder, which drops a value
 * that is not there.
 */
#include "matchmaking/records/MemberLook.h"

#include "matchmaking/records/DatingMember.h"
#include "matchmaking/records/MeetingRequestBody.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Image.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

class MemberLookTest : public MeetingFixture {};

// Gives the start of the day in the device's zone. The parse result is dereferenced unchecked, so
// the text has to match yyyy-MM-dd.
hv::Date campusDay(const std::string& text) {
    return *hv::DateFormatter("yyyy-MM-dd", std::nullopt, hv::TimeZone::device()).parse(text);
}

TEST_F(MemberLookTest, TheDescriptionLineTakesWhatIsThereAndCountsCalendarYears) {
    // The age is the plain difference of the years: 2026 - 1995 = 31, and a birth on 2025-12-31
    // already counts 1 on 2026-01-02. Each item carries its own trailing tab, so a missing item
    // takes its tab with it. A sex code other than 0 or 1 adds nothing.
    struct Case { const char* name; Json changes; const char* now; const char* line; };
    const Case cases[] = {
        {"all items", Json::object(), "2026-06-01", "女\t31歲\t165cm\t雙魚座\t"},
        {"born in December, seen in January", {{"datBir", "2025-12-31T00:00:00"}}, "2026-01-02", "女\t1歲\t165cm\t雙魚座\t"},
        {"unreadable birthday", {{"datBir", "不詳"}}, "2026-06-01", "女\t165cm\t雙魚座\t"},
        {"a man without height or sign", {{"sex", "1"}, {"height", nullptr}, {"constellationName", ""}}, "2026-06-01",
         "男\t31歲\t"},
        {"another sex code", {{"sex", "2"}, {"datBir", nullptr}, {"height", nullptr}, {"constellationName", ""}},
         "2026-06-01", ""},
    };
    for (const Case& c : cases) {
        Json member = datingMember("B1001", "0");
        member.update(c.changes);
        // A null in the changes means that the key is absent, which update cannot express, so
        // nulls are removed here. Since erase already returns the next element, the loop header
        // does not advance.
        for (auto it = member.begin(); it != member.end();)
            it = it->is_null() ? member.erase(it) : std::next(it);
        EXPECT_EQ(MemberLook::descriptionLine(recordFromJson<DatingMember>(member), campusDay(c.now)), c.line) << c.name;
    }
}

// The age counts the campus's year, on a device in any zone: from 16:00 GMT on
// 2026-12-31 it is 2027 there.
TEST_F(MemberLookTest, TheAgeCountsTheCampusYearInEveryZone) {
    const DatingMember member = recordFromJson<DatingMember>(datingMember("B1001", "0"));
    onEachPickingDevice(clock(), "2026-12-31", [&](const DeviceMoment& moment) {
        // The sample's birth year is 1995: 2026 gives 31 and 2027 gives 32.
        EXPECT_EQ(MemberLook::age(member, Date::now()), moment.gmtHour >= 16 ? 32 : 31);
    });
}

TEST_F(MemberLookTest, NameLinesAndCountsFallBack) {
    DatingMember m = recordFromJson<DatingMember>(datingMember("B1001", "0"));
    EXPECT_EQ(MemberLook::numberAndName(m), "B1001-林雅婷");
    m.empName.clear();
    // Without a name the whole text falls back, even though the number is still there.
    EXPECT_EQ(MemberLook::numberAndName(m), "暫無數據");
    EXPECT_EQ(MemberLook::name(m), "暫無數據");
    m.likeNum.reset();
    EXPECT_EQ(MemberLook::likeCount(m), "0");
    EXPECT_EQ(MemberLook::defaultPicture("0"), "woman.png");
    // A code other than 0 takes the man's picture, whereas the description line leaves the unknown
    // code 2 out.
    EXPECT_EQ(MemberLook::defaultPicture("2"), "man.png");
}

// The picture chain: a cover that gives nothing falls back to the portrait, then to the
// default picture of the member's sex.
TEST_F(MemberLookTest, ThePictureFallsBackFromCoverToPortraitToTheDefault) {
    server().answer("GET", "/vlhb/resources/download/dating/portrait.png", 200, meetingPng(), "image/png");
    // Size::Small asks for smallImgUrl, so the 404 is set on that address and not on that of
    // imgUrl.
    server().answer("GET", "/vlhb/resources/download/dating/cover-small.png", 404, std::string("gone"), "text/plain");
    Json withCover = datingMember("B1001", "0");
    withCover["coverImgInfo"] = {{"imgUrl", "dating/cover.png"}, {"smallImgUrl", "dating/cover-small.png"}, {"isCoverImg", "Y"}};
    withCover["userImgPath"] = "dating/portrait.png";
    struct Case { const char* name; Json member; const char* from; };
    Json coverOnly = withCover;
    coverOnly.erase("userImgPath");
    const Case cases[] = {{"cover fails, portrait", withCover, "dating/portrait.png"},
                          {"cover fails, no portrait", coverOnly, ""},
                          {"nothing at all", datingMember("B1002", "0"), ""}};
    for (const Case& c : cases) {
        // Neither an address nor the empty text that goes with the default picture, so a callback
        // that never came fails the checks below.
        std::string from = "unset";
        ImagePtr picture;
        MemberLook::loadPicture(recordFromJson<DatingMember>(c.member), MemberLook::Size::Small,
                                [&](ImagePtr image, const std::string& address) {
                                    picture = image;
                                    from = address;
                                });
        settle();
        // An empty text is found in any string, so this line decides only the portrait case; the
        // default cases get the exact comparison below.
        EXPECT_NE(from.find(c.from), std::string::npos) << c.name << ": " << from;
        if (std::string(c.from).empty()) {
            EXPECT_EQ(from, "") << c.name;
            ASSERT_TRUE(picture) << c.name;
            EXPECT_EQ(picture->name(), c.member.value("sex", "") == "0" ? "woman.png" : "man.png") << c.name;
        }
    }
}

// One missing value leaves out its key only: the keys after it still go.
TEST_F(MemberLookTest, ARequestBodyLeavesOutOnlyTheMissingValue) {
    MeetingRequestBody body;
    body.add("datingMemberId", std::optional<long long>(7)).add("deptNo", std::string()).add("empName", "王小明").add(
        "empNo", "B1001");
    // An empty string counts as missing: deptNo appears neither as an empty text nor as null, and
    // the id stays a number.
    EXPECT_EQ(body.json().dump(), R"({"datingMemberId":7,"empName":"王小明","empNo":"B1001"})");
}

}  // namespace
}  // namespace hv::test
