/*
 * Checks how catalogue data is read, shown, grouped and cached. The CatalogueRecords cases call
 * the mapping, time text and grouping functions directly with small literals, so no server takes
 * part. The CoverCacheTest cases go the long way: a cover path is set on a cell, the fixture's
 * server answers, and the test then looks at both the requests received and the files in the cover
 * folder. A file's modification time decides whether it is used again or fetched anew.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/AppDelegate.h"
#include "learning/catalogue/CourseTypeAttrItemModel.h"
#include "learning/catalogue/CoursewareCell.h"
#include "learning/catalogue/CoursewareModel.h"
#include "learning/catalogue/CoverCache.h"
#include "learning/catalogue/FilterOptions.h"
#include "learning/catalogue/TypeAttrVal.h"
#include "platform/core/Clock.h"
#include "platform/foundation/Record.h"
#include "tests/learning/LearningFixture.h"

namespace {

namespace fs = std::filesystem;
using hv::Json;

// Numbers sent as strings and strings sent as numbers are both converted, a key the record does
// not have is ignored, and a member not sent keeps its empty value.
TEST(CatalogueRecords, MapLenientlyAndTurnBackWithSetMembersOnly) {
    auto ware = hv::recordFromJson<CoursewareModel>(
        Json{{"totalClickNum", "12"}, {"coursewareNo", 305}, {"avgGradeNum", "4.5"}, {"extra", true}});
    EXPECT_EQ(ware.totalClickNum, 12);
    EXPECT_EQ(ware.coursewareNo, "305");
    EXPECT_EQ(ware.avgGradeNum, 4.5);
    EXPECT_TRUE(ware.createDate.empty());

    // The same leniency reaches records inside a list: the id "7" arrives as a string and is read
    // as 7.
    auto item = hv::recordFromJson<CourseTypeAttrItemModel>(
        Json{{"itemNo", 3}, {"typeAttrValList", {{{"attrVal", "入門"}, {"typeAttrValId", "7"}}}}});
    ASSERT_EQ(item.typeAttrValList.size(), 1u);
    EXPECT_EQ(item.typeAttrValList[0].typeAttrValId, 7);

    // The whole object is compared, so a member left unset must be absent from the result, not
    // written as null.
    auto value = hv::recordFromJson<TypeAttrVal>(Json{{"typeAttrValId", 1}, {"attrVal", "組長"}, {"itemNo", 2}});
    EXPECT_EQ(hv::recordToJson(value), (Json{{"typeAttrValId", 1}, {"attrVal", "組長"}, {"itemNo", 2}}));
}

TEST(CatalogueRecords, CreationTimesDropOnlyTheCurrentYear) {
    // The year goes only when a dash follows it: "20160503" starts with 2016 and still stays
    // whole. The T turns into a space even where no date stands before it, as in "T-05".
    struct Case {
        const char* sent;
        const char* shown;
    } cases[] = {
        {"2016-05-03T08:00:00", "05-03 08:00:00"},
        {"2015-12-31T23:59:59", "2015-12-31 23:59:59"},
        {"", ""},
        {"20160503", "20160503"},
        {"T-05", " -05"},
    };
    for (const auto& c : cases) EXPECT_EQ(CoursewareCell::creationTimeText(c.sent, 2016), c.shown) << c.sent;
}

// Groups come in ascending item number, and options keep their incoming order within a group:
// items 3, 1, 3 give {2} and then {1, 3}. A gap makes no empty group, and an option without an
// item number is left out.
TEST(CatalogueRecords, OptionsGroupByEveryItemNumberInOrder) {
    auto option = [](long long id, std::optional<long long> itemNo) {
        TypeAttrVal v;
        v.typeAttrValId = id;
        v.itemNo = itemNo;
        return v;
    };
    struct Case {
        const char* name;
        std::vector<TypeAttrVal> options;
        std::vector<std::vector<long long>> groups;  // value ids per group
    } cases[] = {
        {"1, 1, 2", {option(1, 1), option(2, 1), option(3, 2)}, {{1, 2}, {3}}},
        {"a gap: 2 and 3", {option(1, 2), option(2, 3)}, {{1}, {2}}},
        {"out of order", {option(1, 3), option(2, 1), option(3, 3)}, {{2}, {1, 3}}},
        {"no item number", {option(1, std::nullopt), option(2, 1)}, {{2}}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        auto groups = FilterOptions::group(c.options);
        std::vector<std::vector<long long>> ids;
        for (const auto& g : groups) {
            ids.emplace_back();
            for (const auto& v : g) ids.back().push_back(*v.typeAttrValId);
        }
        EXPECT_EQ(ids, c.groups) << c.name;
    }
    auto groups = FilterOptions::group({option(1, 1), option(2, 1), option(3, 2)});
    // One entry per group, holding the chosen option's place in that group: option 2 is at index 1
    // of the first group, and nothing is chosen in the second.
    EXPECT_EQ(FilterOptions::positionsOf(groups, {option(2, 1)}),
              (std::vector<std::optional<std::size_t>>{1, std::nullopt}));
}

class CoverCacheTest : public hv::test::LearningFixture {
protected:
    std::string folder() const { return AppDelegate::shared().cacheCloudDirectory + "/coverImg"; }
    void serveCover(const std::string& path, const std::string& bytes) {
        server().answer("GET", "/kvt/resources/download/" + path, 200, bytes, "image/png");
    }
    void showCover(const std::string& path) {
        auto cell = std::make_shared<CoursewareCell>();
        CoursewareModel ware;
        ware.coverImgUrl = path;
        cell->setCourseWareModel(ware);
        // Lets the load finish while the cell is still alive, and before the caller looks at
        // requests or files.
        settle();
    }
    // A file that cannot be opened reads as an empty string, so a missing cover fails the
    // comparison with its expected bytes.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A leading slash is dropped and other slashes become %2F. The percent sign is itself escaped, so
// a path that already contains %2F cannot share a file with one that has a real slash. Paths that
// would name no file, or the folder or its parent, give no local path.
TEST_F(CoverCacheTest, CoversAreNamedByTheirWholePathInsideTheFolder) {
    EXPECT_EQ(CoverCache::remoteAddress("a/x.png"), server().baseUrl() + "kvt/resources/download/a/x.png");
    struct Case {
        const char* path;
        std::optional<std::string> file;
    } cases[] = {
        {"a/x.png", "a%2Fx.png"}, {"b/x.png", "b%2Fx.png"}, {"/a/x.png", "a%2Fx.png"}, {"x%2F.png", "x%252F.png"},
        {"", std::nullopt},       {".", std::nullopt},      {"..", std::nullopt},      {"/", std::nullopt},
    };
    for (const auto& c : cases) {
        auto file = CoverCache::localPath(c.path);
        if (!c.file) {
            EXPECT_FALSE(file) << c.path;
            continue;
        }
        ASSERT_TRUE(file) << c.path;
        EXPECT_EQ(*file, folder() + "/" + *c.file);
    }
}

// Both paths end in x.png. If files were named by that last part alone, the second cell would find
// the first cover's file and send no request.
TEST_F(CoverCacheTest, TwoCoversOfOneNameNeverShowEachOther) {
    serveCover("a/x.png", "AAAA");
    serveCover("b/x.png", "BBBB");
    showCover("a/x.png");
    showCover("b/x.png");
    EXPECT_EQ(server().requests("/kvt/resources/download/b/x.png").size(), 1u);
    EXPECT_EQ(read(folder() + "/a%2Fx.png"), "AAAA");
    EXPECT_EQ(read(folder() + "/b%2Fx.png"), "BBBB");
}

TEST_F(CoverCacheTest, ACoverIsKeptSevenDays) {
    struct Case {
        double days;
        bool fetched;
    };
    // The two ages lie on either side of the limit: at 6 days the old file is used without a
    // request, at 8 days it is fetched and overwritten.
    for (const Case& c : {Case{6, false}, Case{8, true}}) {
        server().clearRequests();
        serveCover("c/y.png", "NEW");
        const std::string file = folder() + "/c%2Fy.png";
        fs::create_directories(folder());
        // The temporary stream closes at the end of this statement, so no later write can undo the
        // time set below.
        std::ofstream(file, std::ios::binary) << "OLD";
        // The age is counted back from the platform clock's wall time; from_sys then converts it
        // to the file clock, whose epoch may differ.
        auto when = hv::Clock::current()->wallNow() - std::chrono::hours(24 * int(c.days));
        fs::last_write_time(file, std::chrono::file_clock::from_sys(when));
        showCover("c/y.png");
        EXPECT_EQ(server().requests("/kvt/resources/download/c/y.png").size(), c.fetched ? 1u : 0u) << c.days;
        EXPECT_EQ(read(file), c.fetched ? "NEW" : "OLD") << c.days;
    }
    // Without a cover nothing is fetched.
    server().clearRequests();
    showCover("");
    EXPECT_EQ(server().requestCount(), 0u);
}

}  // namespace
