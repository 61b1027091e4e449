#include <gtest/gtest.h>

#include <string>

#include "tests/support/RepeatedText.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using hv::test::repeated;

namespace {

// HR's book has A0001 and A0002 married; A0005 (a man, id 111, owner of the photo group
// below) and A0006 (a woman, id 101) are single members.
class MeetingBoundsRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    static constexpr const char* kGroup = "900000000000000011";

    void SetUp() override {
        TwoEmployeesSandboxTest::SetUp();
        for (const char* who : {"A0005", "A0006"}) tokens[who] = sandbox->issueSession(who);
    }
    // A0005's profile as the editor sends it.
    static Json profile() {
        return Json{{"datingMemberId", 111},      {"height", 178},          {"bloodType", "A"},
                    {"constellation", "03"},      {"incomeRange", "2"},     {"incomeRangeName", "3000-5000"},
                    {"weChatNo", "wx_a0005"},     {"qqNo", "11507"},        {"intresting", "籃球"},
                    {"partnerRequirment", "善良"}, {"loveDeclaration", "你好"}, {"isPersonalPublic", "Y"},
                    {"imgGroupNo", kGroup}};
    }
    hv::sandbox::Answer save(const Json& member) {
        return call("hr/dating_updateDatingMember.action", "A0005", Json{{"datingMember", member}});
    }
    Json memberAs(const std::string& who, const std::string& empNo) {
        return json(call("hr/dating_queryMemberByEmpNo.action", who, Json{{"empNo", empNo}}))["datingMember"];
    }
};

// Each dating field keeps to the editor's bounds: free texts of at most 200 characters
// (Chinese text at the cap and one over), a WeChat id and a QQ number of their usual
// form, codes of their tables. A refused save says why and changes nothing of the
// profile another member reads.
TEST_F(MeetingBoundsRoutesTest, AProfileSaveKeepsEachFieldWithinItsBounds) {
    struct Case {
        const char* field;
        std::string value;
        const char* refusal;  // empty when taken
    };
    const std::string cap = repeated("愛", 200);
    const Case cases[] = {
        {"loveDeclaration", cap, ""},
        {"loveDeclaration", cap + "情", "愛情宣言不能超過200字！"},
        {"loveDeclaration", repeated("愛", 20000), "愛情宣言不能超過200字！"},
        {"intresting", repeated("球", 200), ""},
        {"intresting", repeated("球", 201), "興趣愛好不能超過200字！"},
        {"partnerRequirment", repeated("善", 201), "擇偶標準不能超過200字！"},
        {"weChatNo", "wx-a05", ""},
        {"weChatNo", repeated("w", 20), ""},
        {"weChatNo", repeated("w", 21), "微信號須為6至20位字母、數字、下劃線或減號！"},
        {"weChatNo", "wx_a5", "微信號須為6至20位字母、數字、下劃線或減號！"},
        {"weChatNo", repeated("<script>", 156) + "</>", "微信號須為6至20位字母、數字、下劃線或減號！"},
        {"weChatNo", "微信號一二三", "微信號須為6至20位字母、數字、下劃線或減號！"},
        {"qqNo", "10000", ""},
        {"qqNo", "12345678901", ""},
        {"qqNo", "123456789012", "QQ號須為5至11位數字！"},
        {"qqNo", "1234", "QQ號須為5至11位數字！"},
        {"qqNo", "012345", "QQ號須為5至11位數字！"},
        {"qqNo", "1234五", "QQ號須為5至11位數字！"},
        {"bloodType", "Z", "請選擇血型！"},
        {"constellation", "13", "請選擇星座！"},
        {"incomeRange", "9", "請選擇月收入範圍！"},
        {"incomeRange", "", "請選擇月收入範圍！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(c.value.size()) + " bytes");
        Json member = profile();
        member[c.field] = c.value;
        const Json before = memberAs("A0006", "A0005");
        const auto answer = save(member);
        if (*c.refusal) {
            EXPECT_EQ(refusal(answer), c.refusal);
            EXPECT_EQ(memberAs("A0006", "A0005"), before);
        } else {
            ASSERT_EQ(answer.status, 200) << answer.body;
            EXPECT_EQ(jsonText(memberAs("A0006", "A0005"), c.field), c.value);
        }
    }
    // Spaces around a text are not kept, as the editor does not keep them.
    Json spaced = profile();
    spaced["weChatNo"] = " wx_a0005 ";
    ASSERT_EQ(save(spaced).status, 200);
    EXPECT_EQ(jsonText(memberAs("A0006", "A0005"), "weChatNo"), "wx_a0005");
}

// The module is closed to a married employee: its reads answer A0001 nothing of
// anybody, as its writes do, while single A0005 reads them all.
TEST_F(MeetingBoundsRoutesTest, AMarriedEmployeeIsRefusedTheModulesReads) {
    struct Case {
        const char* path;
        Json body;
    };
    const Case reads[] = {
        {"hr/dating_queryMemberByEmpNo.action", {{"empNo", "A0006"}}},
        {"hr/dating_queryTop5.action", Json::object()},
        {"hr/dating_queryMembers.action", Json::object()},
        {"hr/dating_queryMemberByCon.action", {{"page", 1}, {"pageSize", 10}}},
        {"hr/dating_queryMatchList.action", {{"page", 1}, {"type", "1"}}},
        {"hr/dating_querySecretApplyList.action", {{"page", 1}, {"type", "1"}}},
        {"hr/dating_queryInterestList.action", {{"page", 1}}},
    };
    const std::string a0006Mobile = jsonText(memberAs("A0005", "A0006"), "mobilePhone");
    ASSERT_FALSE(a0006Mobile.empty());
    for (const Case& c : reads) {
        for (const char* married : {"A0001", "A0002"}) {
            const auto answer = call(c.path, married, c.body);
            EXPECT_EQ(refusal(answer), "已婚人員勿入！") << c.path << " " << married;
            EXPECT_EQ(answer.body.find(a0006Mobile), std::string::npos) << c.path;
            EXPECT_EQ(answer.body.find("wx_a0006"), std::string::npos) << c.path;
        }
        EXPECT_EQ(call(c.path, "A0005", c.body).status, 200) << c.path;
    }
}

}  // namespace
