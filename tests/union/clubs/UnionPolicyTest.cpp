/*
 * Drives the policy screen against the fixture's fake server and checks what it asks for, draws
 * and opens. Each test sets its answers or network state first; then open() builds the screen from
 * its storyboard, shows it in a window and settles, so that the request has been dealt with when
 * the checks begin. The answer is a list of named columns with their documents. The two builders
 * below make that shape, and the tests read it back as table sections and rows.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/lists/InsurancePolicyCell.h"
#include "union/clubs/UnionPolicyViewController.h"

namespace hv::test {
namespace {

using Policies = UnionPolicyViewController;
// The fixture's answer() and sent() take this short form; the server itself knows the path under
// "/vlhb/", as the failure case below spells out.
const std::string kMenuPath = "party/policyAnnounce_queryUnionMenu.action";

Json document(int id, const std::string& picture = "") {
    return {{"htmlDocId", id}, {"htmlTitle", "政策" + std::to_string(id)}, {"smallImgUrl", picture},
            {"htmlContentUrl", "pubnotice/html/" + std::to_string(id) + ".html"}};
}
Json column(const std::string& name, Json docs) { return {{"menuName", name}, {"htmlDocList", std::move(docs)}}; }

class UnionPolicyTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    // Showing the screen sends the request, so the answer and the network state must be set before
    // this call. The window is kept in the fixture because top() reads the navigation stack from
    // it.
    std::shared_ptr<Policies> open() {
        auto screen = Navigator::make<Policies>(Policies::kStoryboard, Policies::kIdentifier);
        window = show(screen);
        settle();
        return screen;
    }
    // Call it after open(), since it goes through the window that open() sets.
    std::shared_ptr<ViewController> top() {
        return std::dynamic_pointer_cast<NavigationController>(window->rootViewController())->topViewController();
    }
    std::shared_ptr<Window> window;
};

TEST_F(UnionPolicyTest, ColumnsAreSectionsOfDocumentsAskedOncePerShowingAndADocumentOpens) {
    answer(kMenuPath, Json{{"webMenuList", Json::array({column("幫扶政策", Json::array({document(1), document(2), document(3)})),
                                                       column("會員權益", Json::array({document(4)})),
                                                       column("法律法規", Json::array())})}});
    auto screen = open();
    EXPECT_EQ(screen->title(), "政策宣導");
    ASSERT_EQ(sent(kMenuPath).size(), 1u);
    EXPECT_EQ(sent(kMenuPath)[0].header("token"), "test-token");
    auto& table = *screen->tableView();
    ASSERT_EQ(table.numberOfSections(), 3u);
    EXPECT_EQ(table.numberOfRowsInSection(0), 3u);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1u);
    // The third column has no documents but still counts one row, which carries the 暫無公告 text
    // found below.
    EXPECT_EQ(table.numberOfRowsInSection(2), 1u);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).height(), 44);
    EXPECT_EQ(table.rectForHeaderInSection(1).height(), 30);
    const std::string shown = driver().screen();
    EXPECT_NE(shown.find("會員權益"), std::string::npos);
    EXPECT_NE(shown.find("暫無公告"), std::string::npos);
    // The empty column's row opens nothing.
    EXPECT_EQ(rowsToTap().size(), 4u);

    ASSERT_TRUE(driver().tap("政策4").ok);
    settle();
    auto detail = std::dynamic_pointer_cast<AnnounceDetailViewController>(top());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->htmDoc());
    EXPECT_EQ(detail->htmDoc()->htmlTitle, "政策4");
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // Going back shows the list again, and that showing sends its own request.
    EXPECT_EQ(sent(kMenuPath).size(), 2u);
}

TEST_F(UnionPolicyTest, NoColumnsShowOneScreenHighRowAndReplaceEarlierColumns) {
    answer(kMenuPath, Json{{"webMenuList", Json::array({column("幫扶政策", Json::array({document(1)}))})}});
    auto screen = open();
    // An answer without webMenuList counts as no columns at all, so the earlier section must go
    // rather than stay beside the placeholder.
    answer(kMenuPath, Json::object());
    ASSERT_TRUE(driver().pull(screen->tableView()).ok);
    settle();
    auto& table = *screen->tableView();
    ASSERT_EQ(table.numberOfSections(), 1u);
    ASSERT_EQ(table.numberOfRowsInSection(0), 1u);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), Screen::mainSize().height - 100);
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 0);
    EXPECT_EQ(driver().screen().find("政策1"), std::string::npos);

    // A failure keeps what was shown.
    answer(kMenuPath, Json{{"webMenuList", Json::array({column("幫扶政策", Json::array({document(1)}))})}});
    ASSERT_TRUE(driver().pull(screen->tableView()).ok);
    settle();
    // Set through server() with the full path, because this case needs status 500.
    server().answer("POST", "/vlhb/" + kMenuPath, 500, Json::object());
    driver().advance(5);
    ASSERT_TRUE(driver().pull(screen->tableView()).ok);
    settle();
    EXPECT_EQ(screen->columns().size(), 1u);
}

TEST_F(UnionPolicyTest, OnlyWebAddressesAreFetchedAndOthersKeepThePlaceholder) {
    answer(kMenuPath, Json{{"webMenuList", Json::array({column("幫扶政策", Json::array({
                                                                           document(1, server().url("pics/a.png")),
                                                                           document(2, "ftp://files.example/b.png"),
                                                                           document(3, "file:///etc/passwd"),
                                                                       }))})}});
    // The picture's content does not matter here, just that it is asked for, so a 404 will do.
    server().answer("GET", "/pics/a.png", 404, std::string("none"), "text/plain");
    auto screen = open();
    settle();
    EXPECT_EQ(server().requests("/pics/a.png").size(), 1u);
    // Rows 1 and 2 hold the ftp and file addresses; row 0 is the one that was fetched.
    for (std::size_t row : {1u, 2u}) {
        auto cell = std::dynamic_pointer_cast<InsurancePolicyCell>(screen->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->policyImage->image());
        EXPECT_EQ(cell->policyImage->image()->name(), Policies::kPlaceholderImage);
    }
}

TEST_F(UnionPolicyTest, WithoutNetworkNothingIsSentAndThePersonIsTold) {
    setNetwork(0);
    open();
    EXPECT_TRUE(sent(kMenuPath).empty());
    EXPECT_NE(driver().screen().find("網絡不給力"), std::string::npos);
}

}  // namespace
}  // namespace hv::test
