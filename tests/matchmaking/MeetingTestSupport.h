#pragma once
#include <string>
#include <vector>

#include "platform/draw/ImagePixels.h"
#include "platform/foundation/Json.h"
#include "core/Navigator.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "matchmaking/records/OwnProfileId.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {

// A member as the server sends it; the test clock stands at 2026-01-01 08:00.
inline Json datingMember(const std::string& empNo, const std::string& sex, long long id = 7) {
    return Json{{"datingMemberId", id},     {"empNo", empNo},         {"empName", "林雅婷"},
                {"sex", sex},               {"datBir", "1995-02-20T00:00:00"}, {"height", 165},
                {"constellationName", "雙魚座"}, {"likeNum", 4},        {"memberLvl", 3},
                {"loveDeclaration", "願得一人心。"}, {"isPersonalPublic", "N"}, {"qqNo", "12345"},
                {"weChatNo", "wx_lin"},     {"mobilePhone", "13900000000"}, {"incomeRangeName", "5000-8000"},
                {"ownerDept", "D200"}};
}

inline std::string meetingPng(int width = 4, int height = 4) {
    ImagePixels pixels{width, height, std::vector<std::uint32_t>(std::size_t(width * height), 0xffcc6699u)};
    auto data = pixels.pngData();
    return std::string(data.begin(), data.end());
}

// The module's screens over a fake server, with a logged-in member.
class MeetingFixture : public AppFixture {
protected:
    // Logs in a man ("1") or a woman ("0"), with a profile of their own or without.
    void loginMember(const std::string& userNo, const std::string& sex, bool withProfile) {
        loginAs(userNo, "test-token", Json{{"empSex", sex}, {"deptNo", "D100"}, {"userName", "王小明"}});
        OwnProfileId::store(withProfile ? std::optional<long long>(1) : std::nullopt, userNo);
    }
    // Opens the page of `member` as the server answers it.
    std::shared_ptr<MeetingVIPInfoTableViewController> openMember(const Json& member,
                                                                  std::shared_ptr<DatingMember> bySend = nullptr) {
        answer(MeetingBoard::kMemberPath, Json{{"datingMember", member}});
        auto page = Navigator::make<MeetingVIPInfoTableViewController>(MeetingBoard::kStoryboard,
                                                                       MeetingBoard::kMemberDetail);
        page->empNo = jsonText(member, "empNo");
        page->datingMemberBySend = std::move(bySend);
        window = show(page);
        settle();
        return page;
    }
    std::vector<std::string> errors() { return overlayTexts(); }
    std::shared_ptr<Window> window;
};

}  // namespace hv::test
