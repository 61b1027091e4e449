#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox as shipped: A0001 owns the photo group "1001".
struct FoodComplaintRoutesTest : test::LoopbackSandboxTest {

    Json call(const std::string& path, const std::string& token, const Json& body) {
        return postWithStatus(path, token, body);
    }
    Json page(const std::string& token, int n) {
        return call("au/complaint_queryComplaints.action", token, {{"page", n}, {"pageSize", 10}});
    }
    static Json complaint(Json extra = Json::object()) {
        Json c{{"targetScope", "一廠區"}, {"target", "飯菜質量"}, {"complainContent", "米飯夾生"},
               {"affixGroupNo", "1001"}, {"creater", "A0002"}, {"isRealName", "Y"}};
        c.update(extra);
        return c;
    }
};

TEST_F(FoodComplaintRoutesTest, EachEmployeeListsAndFilesOnlyTheirOwnUnnamed) {
    const std::string a = sandbox->issueSession("A0001"), b = sandbox->issueSession("A0002");
    Json first = page(a, 1);
    EXPECT_EQ(first["totalCount"], 12);
    ASSERT_EQ(first["complaints"].size(), 10u);
    EXPECT_EQ(first["complaints"][0]["creater"], "A0001");
    EXPECT_EQ(page(a, 2)["complaints"].size(), 2u);

    const Json filed = complaint({{"affixGroupNo", test::uploadPicture(*sandbox, a)}});
    EXPECT_EQ(call("au/complaint_submitComplaint.action", a, {{"complaint", filed}})["$status"], 200);
    Json mine = page(a, 1)["complaints"][0];
    EXPECT_EQ(page(a, 1)["totalCount"], 13);
    EXPECT_EQ(mine["creater"], "A0001");  // from the session, not the body
    EXPECT_EQ(mine["isRealName"], "N");
    EXPECT_EQ(mine["status"], "1");
    EXPECT_FALSE(mine["formNo"].get<std::string>().empty());
    EXPECT_EQ(page(b, 1)["totalCount"], 0);  // the samples are A0001's own filings
}

TEST_F(FoodComplaintRoutesTest, OnlyAKnownPlaceAndObjectATextUpToTwoHundredAndOnesOwnPhotosAreFiled) {
    const std::string a = sandbox->issueSession("A0001"), b = sandbox->issueSession("A0002");
    std::string full, over;
    for (int i = 0; i < 200; ++i) full += "飯";
    over = full + "菜";
    struct Case {
        std::string token;
        Json complaint;
        int status;
    };
    const Case cases[] = {
        {a, complaint({{"complainContent", full}, {"affixGroupNo", test::uploadPicture(*sandbox, a)}}), 200},
        {a, complaint({{"complainContent", over}}), 552},
        {a, complaint({{"complainContent", " \n"}}), 552},
        {a, complaint({{"targetScope", "火星"}}), 552},
        {a, complaint({{"target", "01"}}), 552},  // the object's text is filed, not its code
        {a, complaint({{"affixGroupNo", ""}}), 552},
        {b, complaint(), 551},  // another's photos: refused as not hers
        {a, complaint({{"formNo", "FA20160001"}}), 552},  // a filed complaint is never changed
        {a, complaint({{"complaintRecId", 9001}}), 552},
    };
    int filed = 0;
    for (const Case& c : cases) {
        Json answer = call("au/complaint_submitComplaint.action", c.token, {{"complaint", c.complaint}});
        EXPECT_EQ(answer["$status"], c.status) << c.complaint.dump();
        if (c.status == 200) ++filed;
    }
    EXPECT_EQ(page(a, 1)["totalCount"], 12 + filed);
    EXPECT_EQ(page(b, 1)["totalCount"], 0);
}

// A filed complaint's photo group is the complaint's: no photo of it is deleted, the group
// is not deleted whole, and nothing is added; a refused complaint leaves its group free.
TEST_F(FoodComplaintRoutesTest, AFiledComplaintsPhotoGroupStaysWhole) {
    const std::string a = sandbox->issueSession("A0001");
    const auto photos = [&](const std::string& group) {
        return call("hr/queryAffix.action", a, {{"affixGroupNo", group}})["fileInfoList"];
    };
    const std::string mine = test::uploadPicture(*sandbox, a);
    ASSERT_EQ(call("au/complaint_submitComplaint.action", a, {{"complaint", complaint({{"affixGroupNo", mine}})}})["$status"],
              200);
    const Json before = photos(mine);
    ASSERT_FALSE(before.empty());
    // "1529" a seeded complaint's, the other the one just filed.
    for (const std::string& group : {mine, std::string("1529")}) {
        SCOPED_TRACE(group);
        const Json held = photos(group);
        ASSERT_FALSE(held.empty());
        const Json one = call("hr/deletePermissionImg.action", a, {{"affixGroupNo", group}, {"affixId", held[0]["affixId"]}});
        EXPECT_EQ(one["$status"], 551);
        EXPECT_EQ(one["errormessage"], "申請已提交，附件不能再更改！");
        EXPECT_EQ(call("hr/deleteImgs.action", a, {{"affixGroupNo", group}})["$status"], 551);
        EXPECT_EQ(photos(group), held);
    }
    // A complaint refused past the bound of those in progress leaves its group as it was;
    // the one filed before it with a group keeps it frozen, and refuses it to another.
    const std::string b = sandbox->issueSession("A0002");
    std::string filed;
    while (sandbox->ledger().count("A0002", "food complaints") < 20) {
        filed = test::uploadPicture(*sandbox, b);
        ASSERT_EQ(call("au/complaint_submitComplaint.action", b, {{"complaint", complaint({{"affixGroupNo", filed}})}})["$status"], 200);
    }
    const std::string spare = test::uploadPicture(*sandbox, b);
    ASSERT_FALSE(filed.empty() || spare.empty());
    for (const std::string& group : {filed, spare})
        EXPECT_EQ(call("au/complaint_submitComplaint.action", b, {{"complaint", complaint({{"affixGroupNo", group}})}})["$status"],
                  551);
    EXPECT_EQ(call("hr/deleteImgs.action", b, {{"affixGroupNo", filed}})["$status"], 551);
    EXPECT_EQ(call("hr/deleteImgs.action", b, {{"affixGroupNo", spare}})["$status"], 200);
}

}  // namespace
