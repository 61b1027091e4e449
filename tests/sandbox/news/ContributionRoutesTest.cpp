#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "sandbox/Sandbox.h"
#include "sandbox/news/ContributionRoutes.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

struct ContributionRoutesTest : ::testing::Test {
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
    std::unique_ptr<httplib::Client> client;
    std::string token;

    ContributionRoutesTest() {
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
        token = sandbox->issueSession("A0001");
    }
    // The division rows of a month: their submitted counts; status 0 when it failed.
    std::pair<int, std::string> counts(const std::string& month) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}, {"token", token}};
        auto res = client->Post("/vlhb/hr/Contribute_queryContributeNumByMonth.action", headers,
                                Json{{"keyword", month}}.dump(), "application/json");
        if (!res) return {0, ""};
        auto parsed = parseJson(res->body);
        std::string submitted;
        if (res->status == 200 && parsed)
            for (const auto& row : (*parsed)["contributeUserInfoList"]) submitted += std::to_string(jsonInt(row, "deptConNum")) + ",";
        return {res->status, submitted};
    }
};

// Stepping back through the months shows other figures, and one month fails.
TEST_F(ContributionRoutesTest, DivisionCountsDifferByPeriodAndOneMonthFails) {
    const CampusClock& clock = sandbox->clock();
    auto now = counts(monthBefore(clock, 0)), before = counts(monthBefore(clock, 2)), older = counts(monthBefore(clock, 4));
    ASSERT_EQ(now.first, 200);
    EXPECT_FALSE(now.second.empty());
    EXPECT_NE(before.second, now.second);
    EXPECT_NE(older.second, before.second);
    EXPECT_NE(counts(monthBefore(clock, 3)).first, 200);
}

}  // namespace
