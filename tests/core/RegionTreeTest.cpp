/*
 * Takes the region list from request to lookup: a fake answer is registered, the request is sent
 * for a screen, settle() delivers the answer, and the screen's handler turns it into a RegionTree
 * or a flat list of streets. The tests then read the tree by paths of row numbers, one number for
 * each level, and look at sent() for what went out.
 */
#include <gtest/gtest.h>

#include "core/RegionTree.h"
#include "core/ServerRequest.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

class RegionAsker : public ViewController {
public:
    RegionTree tree;
    std::vector<AdminRegion> streets;
    void treeArrived(const Json& answer) { tree = RegionTree(answer); }
    void streetsArrived(const Json& answer) { streets = RegionTree::regionsIn(answer); }
};

// send() gets a bare pointer, so the fixture holds the screen in asker to keep it alive until the
// answer arrives.
struct RegionTreeTest : test::AppFixture {
    RegionTreeTest() : AppFixture(std::span<const AppModule>{}) {
        asker = std::make_shared<RegionAsker>();
        show(asker);
        loginAs("A0001", "region-token");
    }
    std::shared_ptr<RegionAsker> asker;
};

// Child lists come in three shapes here: filled, empty for 東莞市, and missing for the counties.
const Json kTree = Json::parse(R"({"regionList": [
    {"areaNo": "44", "areaName": "廣東省", "children": [
        {"areaNo": "4403", "areaName": "深圳市", "children": [
            {"areaNo": "440306", "areaName": "寶安區"}, {"areaNo": "440309", "areaName": "龍華區"}]},
        {"areaNo": "4419", "areaName": "東莞市", "children": []}]},
    {"areaNo": "41", "areaName": "河南省", "children": [
        {"areaNo": "4101", "areaName": "鄭州市", "children": [{"areaNo": "410102", "areaName": "中原區"}]}]}]})");

TEST_F(RegionTreeTest, TheTreeIsAskedWithTheTokenAndWalkedLevelByLevel) {
    answer(RegionTree::kRegionPath, kTree);
    RegionTree::ask().send(asker.get(), &RegionAsker::treeArrived);
    settle();
    auto asked = sent(RegionTree::kRegionPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].header("token"), "region-token");
    EXPECT_TRUE(asked[0].body.empty());

    const RegionTree& tree = asker->tree;
    EXPECT_EQ(tree.namesAt({}), (std::vector<std::string>{"廣東省", "河南省"}));
    EXPECT_EQ(tree.namesAt({0}), (std::vector<std::string>{"深圳市", "東莞市"}));
    EXPECT_EQ(tree.namesAt({1, 0}), std::vector<std::string>{"中原區"});
    // Row 0 is 廣東省, row 0 in it is 深圳市, and row 1 in that is 龍華區.
    EXPECT_EQ(tree.regionAt({0, 0, 1})->areaNo, "440309");
    // A city without counties lists none, and nothing can be chosen under it.
    EXPECT_TRUE(tree.namesAt({0, 1}).empty());
    EXPECT_FALSE(tree.regionAt({0, 1, 0}));
    // Rows past their list (a wheel moved before a reload) choose nothing rather than fail.
    EXPECT_TRUE(tree.namesAt({5}).empty());
    EXPECT_FALSE(tree.regionAt({2}));
    // For namesAt() an empty path means the top level, but it picks no row, so regionAt() has
    // nothing to give.
    EXPECT_FALSE(tree.regionAt({}));
}

TEST_F(RegionTreeTest, StreetsAreAskedByTheCountysCode) {
    answer(RegionTree::kStreetPath,
           Json{{"regionList", {{{"areaNo", "440306001"}, {"areaName", "西鄉街道"}}}}});
    RegionTree::askStreets("440306").send(asker.get(), &RegionAsker::streetsArrived);
    settle();
    auto asked = sent(RegionTree::kStreetPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Json::parse(asked[0].body), (Json{{"keyword", "440306"}}));
    EXPECT_EQ(asked[0].header("token"), "region-token");
    ASSERT_EQ(asker->streets.size(), 1u);
    EXPECT_EQ(asker->streets[0].areaName, "西鄉街道");
}

TEST_F(RegionTreeTest, AnAnswerWithoutAListGivesAnEmptyTree) {
    // A missing list, a null and a text in place of the array each count as no regions, and a
    // lookup in such a tree still returns normally.
    for (const Json& odd : {Json::object(), Json{{"regionList", nullptr}}, Json{{"regionList", "none"}}}) {
        EXPECT_TRUE(RegionTree(odd).empty()) << odd.dump();
        EXPECT_TRUE(RegionTree(odd).namesAt({0}).empty());
    }
}

}  // namespace
