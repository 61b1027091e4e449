/*
 * Opens a group's member list on a canned answer and checks how each member is split into number,
 * name and role and how the header counts them. The group goes in as parameters of the push: its
 * number becomes the request's query and its name the header's text. Each test registers its
 * answer before calling open(), because the list is queried as the screen appears.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "union/clubs/MemberIdentifierCell.h"
#include "union/clubs/UnionMembersTableViewController.h"

namespace hv::test {
namespace {

const char* kMembers = "au/queryUnionMembers.action";

class UnionMembersTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001", "test-token"); }
    // The ASSERT inside ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void open() {
        opener = std::make_shared<ViewController>();
        window = show(opener);
        list = Navigator::push<UnionMembersTableViewController>(*opener, "Mine", "MemberListSegue",
                                                                Json{{"groupNo", "G7"}, {"groupNam", "資訊處"}});
        ASSERT_TRUE(list);
        settle();
    }
    std::shared_ptr<MemberIdentifierCell> row(std::size_t index) {
        auto table = list->tableView();
        return std::dynamic_pointer_cast<MemberIdentifierCell>(
            table->dataSource()->cellForRowAtIndexPath(*table, {0, index}));
    }

    std::shared_ptr<ViewController> opener;
    std::shared_ptr<UnionMembersTableViewController> list;
    std::shared_ptr<Window> window;
};

TEST_F(UnionMembersTest, OfficersStandApartAndTheHeaderCountsTheMembers) {
    // The method is named because this query is a GET.
    answer(kMembers, Json{{"members",
                           {{{"empName", "A0001-王小明"}, {"empRole", "組長"}},
                            {{"empName", "A0002-李美麗"}, {"empRole", "組員"}},
                            {{"empName", "A0005-歐陽-明"}, {"empRole", "組員"}},
                            {{"empName", "陳志強"}}}}},
           200, "GET");
    ASSERT_NO_FATAL_FAILURE(open());
    auto request = sent(kMembers).at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query.at("groupNo"), "G7");
    EXPECT_EQ(list->headerLabel()->text(), "資訊處(共4人)");
    struct Expected {
        std::string number, name;
        bool red;
        double size;
    };
    // "A0005-歐陽-明" gives three parts: the first is the number, the second the name, and the third
    // is not shown. Only the officer's role is added to the name.
    const Expected rows[] = {
        {"A0001", "王小明(組長)", true, 17},
        {"A0002", "李美麗", false, 15},
        {"A0005", "歐陽", false, 15},   // split at every "-"
        {"", "陳志強", false, 15},      // no "-": all name; no role: an ordinary member
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto cell = row(i);
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->empNo->text(), rows[i].number) << i;
        EXPECT_EQ(cell->empName->text(), rows[i].name) << i;
        // Compared as a yes or no, so ordinary members are also checked for not being red.
        EXPECT_EQ(cell->empName->textColor() == Color::red(), rows[i].red) << i;
        EXPECT_EQ(cell->empName->font().size, rows[i].size) << i;
    }
}

TEST_F(UnionMembersTest, AFailedAnswerKeepsTheCountAtNothing) {
    answer(kMembers, Json{{"errormessage", "無此小組"}}, 551, "GET");
    ASSERT_NO_FATAL_FAILURE(open());
    // The group's name comes from the push, so the header is complete even without an answer.
    EXPECT_EQ(list->headerLabel()->text(), "資訊處(共0人)");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0u);
}

}  // namespace
}  // namespace hv::test
