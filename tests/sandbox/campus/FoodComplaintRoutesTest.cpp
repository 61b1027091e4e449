#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"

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

    EXPECT_EQ(call("au/complaint_submitComplaint.action", a, {{"complaint", complaint()}})["$status"], 200);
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
        {a, complaint({{"complainContent", full}}), 200},
        {a, complaint({{"complainContent", over}}), 552},
        {a, complaint({{"complainContent", " \n"}}), 552},
        {a, complaint({{"targetScope", "火星"}}), 552},
        {a, complaint({{"target", "01"}}), 552},  // the object's text is filed, not its code
        {a, complaint({{"affixGroupNo", ""}}), 552},
        {b, complaint(), 552},  // another's photos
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

}  // namespace
