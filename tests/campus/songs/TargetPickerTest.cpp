/*
 * Checks the screen on which the targets of a request are searched for, ticked and handed back. A
 * test opens the picker with a type and the rows the server will answer with, searches by keyword,
 * taps rows, and confirms with 確認. What the picker hands over lands in a recording delegate owned
 * by the fixture. The type decides whether people or departments are listed, and with it the text
 * of a row.
 */
#include <gtest/gtest.h>

#include "campus/songs/TargetPickerViewController.h"
#include "core/Navigator.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

using Picker = TargetPickerViewController;

class PickedRows : public TargetPickerDelegate {
public:
    void jumpWithRow(const std::vector<std::string>& rows) override { handed.push_back(rows); }
    // One entry per call, so handing over an empty list can be told from not calling at all.
    std::vector<std::vector<std::string>> handed;
};

std::vector<Json> people(int count) {
    std::vector<Json> rows;
    // Person 0 is C101, so row i reads "C(101 + i)-張i-生產部".
    for (int i = 0; i < count; ++i)
        rows.push_back({{"empNo", "C" + std::to_string(101 + i)}, {"empName", "張" + std::to_string(i)}, {"deptDesc", "生產部"}});
    return rows;
}

class TargetPickerTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    std::shared_ptr<Picker> open(const std::string& type, std::vector<Json> rows) {
        answerPaged(Picker::kPath, "employeeList", std::move(rows));
        auto picker = Navigator::make<Picker>(Picker::kStoryboard, Picker::kIdentifier);
        EXPECT_TRUE(picker);
        // The type and the delegate are set before the picker is shown.
        picker->setSendType(type);
        picker->setDelegate(picked);
        window = show(picker);
        settle();
        return picker;
    }
    // Works on the member picker, so a test must store what open returns first. A failed ASSERT
    // leaves this helper alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void search(const std::string& keyword) {
        driver().clear(picker->searchBar()->field());
        ASSERT_TRUE(driver().type(picker->searchBar()->field(), keyword).ok);
        ASSERT_TRUE(driver().pressReturn(picker->searchBar()->field()).ok);
        settle();
    }
    std::shared_ptr<PickedRows> picked = std::make_shared<PickedRows>();
    std::shared_ptr<Picker> picker;
    std::shared_ptr<Window> window;
};

TEST_F(TargetPickerTest, ASearchPagesThroughItsMatchesWithTheTokenAndTheType) {
    picker = open("1", people(23));
    EXPECT_TRUE(sent(Picker::kPath).empty());  // nothing before the first search
    ASSERT_NO_FATAL_FAILURE(search("張"));
    auto asked = sent(Picker::kPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(*asked[0].json(), (Json{{"keyword", "張"}, {"type", "1"}, {"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(asked[0].header("token"), "test-token");
    EXPECT_NE(driver().screen().find("C101-張0-生產部 · picture: No"), std::string::npos) << driver().screen();
    // Pages of 10, 10 and 3 rows. The short third page tells the footer that nothing is left.
    for (std::size_t loaded : {20u, 23u}) {
        driver().loadMore(picker->tableView());
        settle();
        EXPECT_EQ(picker->rows().size(), loaded);
    }
    EXPECT_EQ(RefreshFooter::of(*picker->tableView())->state(), RefreshState::NoMoreData);
}

TEST_F(TargetPickerTest, TicksKeepTheirOrderAndANewSearchDropsThem) {
    picker = open("1", people(5));
    ASSERT_NO_FATAL_FAILURE(search("張"));
    // Row 1 is ticked, unticked and ticked again, which moves it behind row 3.
    for (std::size_t row : {1u, 3u, 1u, 1u}) {
        ASSERT_TRUE(driver().tapRow(Driver::Target(picker->tableView()), 0, row));
        settle();
    }
    EXPECT_EQ(picker->selectedRowArray(), (std::vector<std::string>{"C104-張3-生產部", "C102-張1-生產部"}));
    EXPECT_NE(driver().screen().find("C102-張1-生產部 · picture: OK (checked)"), std::string::npos) << driver().screen();
    // Even the same keyword counts as a new search and clears the ticks.
    ASSERT_NO_FATAL_FAILURE(search("張"));
    EXPECT_TRUE(picker->selectedRowArray().empty());
    ASSERT_TRUE(driver().tap("確認"));
    settle();
    // One call with an empty list: confirming without ticks still reports to the delegate.
    EXPECT_EQ(picked->handed, std::vector<std::vector<std::string>>{{}});
}

TEST_F(TargetPickerTest, DepartmentsReadNumberAndNameAndAnEmptySearchSaysSo) {
    picker = open("2", {{{"deptNo", "D200"}, {"deptDesc", "生產部"}}});
    ASSERT_NO_FATAL_FAILURE(search("生產"));
    EXPECT_EQ(sent(Picker::kPath)[0].json()->at("type"), "2");
    ASSERT_TRUE(driver().tapRow(Driver::Target(picker->tableView()), 0, 0));
    ASSERT_TRUE(driver().tap("確認"));
    settle();
    EXPECT_EQ(picked->handed, std::vector<std::vector<std::string>>{{"D200-生產部"}});

    // A second picker replaces the first, and its search is answered without rows.
    picker = open("2", {});
    ASSERT_NO_FATAL_FAILURE(search("沒有"));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{Picker::kNothingFound});
    EXPECT_TRUE(picker->rows().empty());
}

}  // namespace
}  // namespace hv::test
