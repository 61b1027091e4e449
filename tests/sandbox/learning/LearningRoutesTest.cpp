/*
 * Starts a sandbox on the default data, asks its learning routes over loopback HTTP and checks
 * paging, filters, search, the carousel and the download of a cover. The helpers turn an answer
 * into JSON, or into null when the status is not 200 or the body does not parse, so it is the
 * tests' own checks that expose a refused call. The expected numbers rest on the shipped
 * catalogue: a change to that data can break them.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with the learning catalogue as shipped.
struct LearningRoutesTest : ::testing::Test {
    // Declared first, so it is built before the sandbox and, as members are destroyed in reverse,
    // outlives both sandbox and client.
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    LearningRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    Json get(const std::string& query, const std::string& token = "") {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("token", token);
        auto res = client->Get(("/vlhb/kvt/mobilejuri/" + query).c_str(), headers);
        // The order of the two tests matters: the status is read only once there is an answer.
        // Another status than 200 gives null and records no failure here.
        if (!test::answeredElseFail(res, "GET " + query) || res->status != 200) return nullptr;
        auto parsed = parseJson(res->body);
        return parsed ? *parsed : Json(nullptr);
    }
    Json post(const std::string& operation, const Json& body) {
        auto res = client->Post(("/vlhb/kvt/mobilejuri/" + operation).c_str(), body.dump(), "application/json");
        if (!test::answeredElseFail(res, "POST " + operation) || res->status != 200) return nullptr;
        auto parsed = parseJson(res->body);
        return parsed ? *parsed : Json(nullptr);
    }
};

TEST_F(LearningRoutesTest, CatalogueAnswersWithOrWithoutASessionInPagesOfTheLimit) {
    for (const std::string& token : {std::string(), sandbox->issueSession("A0001")}) {
        std::set<std::string> seen;
        long long total = 0;
        for (int page = 1; page <= 3; ++page) {
            Json answer = get("queryNews.action?page=" + std::to_string(page) + "&limit=10", token);
            ASSERT_TRUE(answer.is_object()) << page;
            total = jsonInt(answer, "total");
            for (const auto& row : answer["coursewareList"]) seen.insert(jsonText(row, "coursewareNo"));
        }
        // More than 20 rows means the third page is needed. Three pages of ten hold at most 30, so
        // the next check fails if a row is repeated or skipped between pages, and also once the
        // catalogue outgrows 30: a total of 25 must give 10 + 10 + 5 different numbers.
        EXPECT_GT(total, 20);
        EXPECT_EQ(seen.size(), std::size_t(total));
    }
    // Creation times of this year and of earlier ones.
    const std::string year = std::to_string(sandbox->clock().today().year);
    // A set of bool holds at most two values, so a size of two means at least one row of each
    // kind. No rows at all would leave it empty and fail.
    std::set<bool> thisYear;
    Json rows = get("queryNews.action?page=1&limit=30")["coursewareList"];
    for (const auto& row : rows)
        thisYear.insert(jsonText(row, "createDate").rfind(year, 0) == 0);
    EXPECT_EQ(thisYear.size(), 2u);
}

TEST_F(LearningRoutesTest, FilterOptionsHaveAGapAndFilteringNarrowsTheClass) {
    Json options = get("queryFilterParams.action?classNo=C01")["typeAttrVals"];
    std::set<long long> items;
    for (const auto& option : options) items.insert(jsonInt(option, "itemNo"));
    EXPECT_EQ(items, (std::set<long long>{1, 3}));

    const long long all = jsonInt(post("queryCategoryCoursewares.action",
                                       {{"classNo", "C01"}, {"orderType", "1"}, {"page", 1}, {"limit", 10}}),
                                  "total");
    // The nested braces make typeAttrVals an array of one object; one pair fewer would send a bare
    // object. The total must fall strictly between zero and the unfiltered one, which rules out
    // both a filter that is ignored and one that matches nothing.
    Json narrowed = post("filterCourseware.action", {{"classNo", "C01"}, {"orderType", "2"}, {"page", 1}, {"limit", 10},
                                                     {"typeAttrVals", {{{"typeAttrValId", 112}}}}});
    EXPECT_GT(jsonInt(narrowed, "total"), 0);
    EXPECT_LT(jsonInt(narrowed, "total"), all);
    Json byValue = post("queryCoursewareByAttrItemAndValue.action",
                        {{"page", 1}, {"limit", 10}, {"classNo", "C02"}, {"itemNo", "2"}, {"itemVal", "視頻"}});
    EXPECT_GT(jsonInt(byValue, "total"), 0);
    // A total of zero would also suit a search that never finds anything; the next search, which
    // must find something, rules that out.
    EXPECT_EQ(jsonInt(post("searchCoursewares.action", {{"searchKey", "沒有這個"}, {"page", 1}, {"limit", 10}}), "total"), 0);
    EXPECT_GT(jsonInt(post("searchCoursewares.action", {{"searchKey", "安全"}, {"page", 1}, {"limit", 10}}), "total"), 0);
}

TEST_F(LearningRoutesTest, CarouselHasAnItemWithoutPictureAndCoversAreServed) {
    Json carousel = get("queryIndexLargeImage.action");
    ASSERT_TRUE(carousel.is_object());
    bool withoutPicture = false;
    // Each value is an array with the picture at index 1. at() throws when that element is
    // missing, so a short array fails the test instead of passing as an item without picture.
    for (const auto& [key, value] : carousel.items()) withoutPicture = withoutPicture || value.at(1).is_null();
    EXPECT_TRUE(withoutPicture);
    std::string cover = jsonText(get("queryNews.action?page=1&limit=1")["coursewareList"][0], "coverImgUrl");
    ASSERT_FALSE(cover.empty());
    auto res = client->Get(("/kvt/resources/download/" + cover).c_str());
    ASSERT_TRUE(test::answered(res));
    EXPECT_EQ(res->status, 200);
    // A PNG file starts with a byte that is no letter, followed by these three.
    EXPECT_EQ(res->body.substr(1, 3), "PNG");
}

}  // namespace
