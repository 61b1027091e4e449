/*
 * Follows the member search from the choice of conditions to the paged result list. The first test
 * calls the conversions directly; the others open the search screen inside a navigation
 * controller, pick rows, tap the search button and compare the bodies sent. The fixture's
 * constructor logs in and sets the answers for the height, region and education lists, which the
 * screen loads when it opens. A test that wants a list to fail must therefore replace its answer
 * before openSearch.
 */
#include "core/RegionTree.h"
#include "matchmaking/entry/MeetingRankingCell.h"
#include "matchmaking/search/MeetingSeaResultTableViewController.h"
#include "matchmaking/search/MeetingSearchTableViewController.h"
#include "matchmaking/search/MemberSearchConditions.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "ui/fields/FormTextField.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

using Search = MeetingSearchTableViewController;
using Conditions = MemberSearchConditions;

TEST(MemberSearchConditionsTest, AgeHeightAndRegionChoicesBecomeTheBoundsSent) {
    // An open end becomes 1 below or 999 above, so 25 to unlimited gives 25 and 999. Equal ends
    // are a valid range. A downward pair such as 30 to 25 gives no choice at all, which the three
    // empty optionals stand for.
    struct Age { const char* from; const char* to; std::optional<std::string> shown, min, max; };
    const Age ages[] = {
        {"不限", "不限", "不限", "1", "999"}, {"25", "不限", "25-不限", "25", "999"},
        {"不限", "30", "不限-30", "1", "30"}, {"25", "25", "25-25", "25", "25"},
        {"30", "25", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Age& a : ages) {
        auto choice = Conditions::ageChoice(a.from, a.to);
        ASSERT_EQ(choice.has_value(), a.shown.has_value()) << a.from << "-" << a.to;
        // The assertion above has already confirmed the refusal, and a refused pair has no bounds
        // to compare.
        if (!choice) continue;
        EXPECT_EQ(choice->shown, *a.shown);
        EXPECT_EQ(choice->min, *a.min);
        EXPECT_EQ(choice->max, *a.max);
    }
    EXPECT_EQ(Conditions::heightBounds("156-160"), (std::pair<std::string, std::string>{"156", "160"}));
    EXPECT_FALSE(Conditions::heightBounds("160"));  // no hyphen: no bounds
    // Only the suffix for the autonomous region or prefecture goes; the name of the people before
    // it stays.
    EXPECT_EQ(Conditions::regionName("廣西壮族自治區"), "廣西壮族");
    EXPECT_EQ(Conditions::regionName("延邊朝鮮族自治州"), "延邊朝鮮族");
    EXPECT_EQ(Conditions::ages().size(), 82u);
}

class MemberSearchTest : public MeetingFixture {
protected:
    MemberSearchTest() {
        loginMember("A0001", "1", true);
        // The second code has no hyphen, so choosing it fills the field with 170cm but yields no
        // height bounds.
        answerCodeTable(Search::kHeightTable, "HEIGHT", {{"156-160", "156-160cm"}, {"170", "170cm"}});
        // The first province has one city and the second has two, so a second row on the city
        // wheel exists only if that wheel follows the chosen province.
        answer(RegionTree::kRegionPath,
               Json{{"regionList",
                     Json::array({{{"areaNo", "44"}, {"areaName", "廣東省"},
                                   {"children", Json::array({{{"areaNo", "4403"}, {"areaName", "深圳市"}}})}},
                                  {{"areaNo", "45"}, {"areaName", "廣西壯族自治區"},
                                   {"children", Json::array({{{"areaNo", "4501"}, {"areaName", "南寧市"}},
                                                             {{"areaNo", "4526"}, {"areaName", "百色自治州"}}})}}})}});
        answer(MeetingBoard::kDatingCodesPath,
               Json{{"types", Json::array({{{"columnValue", "04"}, {"valueDesc", "大專"}},
                                           {{"columnValue", "05"}, {"valueDesc", "本科"}}})}});
    }
    // The controller is kept in nav so that a test can reach the results screen pushed on top of
    // the search.
    std::shared_ptr<Search> openSearch() {
        auto screen = Navigator::make<Search>(MeetingBoard::kStoryboard, MeetingBoard::kSearch);
        nav = std::make_shared<NavigationController>(screen);
        window = show(nav);
        settle();
        return screen;
    }
    // Opens a field's picker, sets one row per wheel in wheel order and confirms. A failed ASSERT
    // returns only from this function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void choose(const char* field, const char* picker, std::vector<int> rows) {
        ASSERT_TRUE(driver().tap(std::string(field)).ok) << driver().screen();
        for (std::size_t wheel = 0; wheel < rows.size(); ++wheel)
            ASSERT_TRUE(driver().pickRow(picker, rows[wheel], static_cast<int>(wheel)).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
    }
    // Gives n members with distinct numbers from B1100 and distinct ids from 200.
    std::vector<Json> members(std::size_t n) {
        std::vector<Json> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(datingMember("B" + std::to_string(1100 + i), "0", 200 + i));
        return out;
    }
    std::shared_ptr<NavigationController> nav;
};

TEST_F(MemberSearchTest, TheChosenConditionsGoOutAndWhatIsLeftUnchosenTravelsAsNull) {
    auto search = openSearch();
    // Row 1 is sent as sex 0; row 0 stands for 1.
    ASSERT_NO_FATAL_FAILURE(choose("sexPickerField", "sexPicker", {1}));
    // Row 0 is the unlimited choice and row 8 is 25, so the wheels read 25 to unlimited.
    ASSERT_NO_FATAL_FAILURE(choose("agePickerField", "agePicker", {8, 0}));
    ASSERT_NO_FATAL_FAILURE(choose("heightPickerField", "heightPicker", {1}));  // a range without its hyphen
    ASSERT_NO_FATAL_FAILURE(choose("educationPickerField", "educationPicker", {1}));
    EXPECT_EQ(driver().find<TextField>("agePickerField")->text(), "25-不限");
    EXPECT_EQ(driver().find<TextField>("heightPickerField")->text(), "170cm");
    ASSERT_TRUE(driver().type(search->searchBar()->field(), "林").ok);
    answerPaged(MeetingBoard::kSearchPath, "datMemberList", members(3));
    ASSERT_TRUE(driver().tap("尋找").ok) << driver().screen();
    settle();
    const auto asked = sent(MeetingBoard::kSearchPath);
    ASSERT_EQ(asked.size(), 1u);
    // The ages go out as numbers, with 999 for the open end. Both height bounds are null although
    // the field shows 170cm, since 170 has no hyphen to split at. The degree is the code 05, not
    // its label.
    EXPECT_EQ(asked[0].json().value_or(Json()),
              (Json{{"sex", "0"}, {"keyword", "林"}, {"minAge", 25}, {"maxAge", 999}, {"minHeit", nullptr},
                    {"maxHeit", nullptr}, {"degree", "05"}, {"province", nullptr}, {"city", nullptr},
                    {"page", 1}, {"pageSize", 10}}));
    // The cast gives null if the search did not push its results screen, and the assertion below
    // then stops the test before the pointer is used.
    auto results = std::dynamic_pointer_cast<MeetingSeaResultTableViewController>(nav->topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->list()->count(), 3u);

    // Back on the search every condition starts over.
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    EXPECT_EQ(driver().find<TextField>("agePickerField")->text(), "");
    answerPaged(MeetingBoard::kSearchPath, "datMemberList", {});
    ASSERT_TRUE(driver().tap("尋找").ok);
    settle();
    const Json bare = sent(MeetingBoard::kSearchPath).back().json().value_or(Json());
    // Reading with at needs the key to be there, so a condition left unchosen has to travel as an
    // explicit null and not be dropped from the body.
    for (const char* key : {"sex", "keyword", "minAge", "maxAge", "minHeit", "maxHeit", "degree", "province", "city"})
        EXPECT_TRUE(bare.at(key).is_null()) << key;
    EXPECT_NE(driver().screen().find("暫無所查數據"), std::string::npos);
}

TEST_F(MemberSearchTest, ANativePlaceIsAProvinceAndOneOfItsCitiesWithoutTheAutonomySuffixes) {
    auto search = openSearch();
    ASSERT_TRUE(driver().tap("placePickerField").ok);
    // The province comes first because it decides the rows of the city wheel. Rows count from 0
    // and there is no unlimited entry here: row 1 is the second province, and row 1 of the second
    // wheel is its second city.
    ASSERT_TRUE(driver().pickRow("placePicker", 1, 0).ok) << driver().screen();
    ASSERT_TRUE(driver().pickRow("placePicker", 1, 1).ok) << driver().screen();
    EXPECT_FALSE(driver().pickRow("placePicker", 2, 1).ok);  // the province has two cities
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(driver().find<TextField>("placePickerField")->text(), "廣西壯族-百色");
    answerPaged(MeetingBoard::kSearchPath, "datMemberList", {});
    ASSERT_TRUE(driver().tap("尋找").ok);
    settle();
    const Json asked = sent(MeetingBoard::kSearchPath).at(0).json().value_or(Json());
    // The shortened names are sent, not the area numbers 45 and 4526.
    EXPECT_EQ(asked.at("province"), "廣西壯族");
    EXPECT_EQ(asked.at("city"), "百色");
}

TEST_F(MemberSearchTest, ADownwardAgeRangeIsRefusedAndCancelClearsTheBounds) {
    auto search = openSearch();
    ASSERT_NO_FATAL_FAILURE(choose("agePickerField", "agePicker", {8, 0}));
    ASSERT_NO_FATAL_FAILURE(choose("agePickerField", "agePicker", {13, 8}));  // 30 to 25
    EXPECT_GT(std::ranges::count(overlayTexts(), std::string("年齡段必須從小到大哦")), 0);
    // The refused range leaves the earlier choice in place, in the field as well as in the
    // conditions.
    EXPECT_EQ(driver().find<TextField>("agePickerField")->text(), "25-不限");
    EXPECT_EQ(search->conditions().minAge, 25);
    ASSERT_TRUE(driver().tap("agePickerField").ok);
    // Cancel does more than close the picker: it also clears the field and both bounds that were
    // confirmed before.
    ASSERT_TRUE(driver().tap("取消").ok) << driver().screen();
    EXPECT_EQ(driver().find<TextField>("agePickerField")->text(), "");
    EXPECT_FALSE(search->conditions().minAge);
    EXPECT_FALSE(search->conditions().maxAge);
}

TEST_F(MemberSearchTest, AListThatFailedToLoadOffersNothingAndConfirmingChangesNothing) {
    // Takes the place of the constructor's answer for the height codes, and has to do so before
    // the screen opens and loads its lists.
    answer("hr/certificateApply_queryColumnDesc.action", Json{{"errormessage", "x"}}, 500);
    auto search = openSearch();
    // The sex choice does not depend on the failed list, so it still works, and confirming the
    // empty pickers afterwards must not disturb it.
    ASSERT_NO_FATAL_FAILURE(choose("sexPickerField", "sexPicker", {0}));
    ASSERT_TRUE(driver().tap("heightPickerField").ok);
    EXPECT_FALSE(driver().pickRow("heightPicker", 0).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    ASSERT_TRUE(driver().tap("educationPickerField").ok);  // the chain ended before education
    EXPECT_FALSE(driver().pickRow("educationPicker", 0).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(driver().find<TextField>("heightPickerField")->text(), "");
    EXPECT_EQ(search->conditions().sex, "1");
    EXPECT_FALSE(search->conditions().minHeit);
    // The degree is a string that is empty while nothing is chosen, unlike the height bounds,
    // which are optionals without a value.
    EXPECT_EQ(search->conditions().degree, "");
}

TEST_F(MemberSearchTest, ResultsComeTenAPageWithoutRanksAndAFailedPageIsAskedAgain) {
    openSearch();
    // Eleven members at ten a page leave exactly one for the second page.
    answerPaged(MeetingBoard::kSearchPath, "datMemberList", members(11));
    ASSERT_TRUE(driver().tap("尋找").ok);
    settle();
    auto results = std::dynamic_pointer_cast<MeetingSeaResultTableViewController>(nav->topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->list()->count(), 10u);
    auto row = std::dynamic_pointer_cast<MeetingRankingCell>(results->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // Search results use the ranking's cell, so the rank has to be hidden while the zan count
    // stays visible.
    EXPECT_TRUE(row->rankLabel->isHidden());
    EXPECT_FALSE(row->zanNumLabel->isHidden());

    answer(MeetingBoard::kSearchPath, Json{{"errormessage", "服務器繁忙"}}, 500);
    driver().loadMore();
    settle();
    EXPECT_EQ(results->list()->count(), 10u);
    // The whole list is set again, because the answer is cut to the page asked for; page 2 holds
    // only the eleventh member.
    answerPaged(MeetingBoard::kSearchPath, "datMemberList", members(11));
    driver().loadMore();
    settle();
    const auto asked = sent(MeetingBoard::kSearchPath);
    ASSERT_EQ(asked.size(), 3u);
    // Both later requests ask for page 2. If the failed one had moved the page on, the retry would
    // ask for page 3 and the eleventh member would never appear.
    EXPECT_EQ(asked[1].json().value_or(Json()).at("page"), 2);
    EXPECT_EQ(asked[2].json().value_or(Json()).at("page"), 2);
    EXPECT_EQ(results->list()->count(), 11u);
}

}  // namespace
}  // namespace hv::test
