/*
 * Plays through voting on a paper: ticking items up to the limit, sending the vote, failing and
 * trying again, item pictures and articles, and leaving the page. open() registers the replies,
 * shows the description page and taps its start button, so the voting screen is reached the way a
 * user reaches it. The tests then tap rows and buttons and compare cell images, overlay texts and
 * recorded requests, and some go back to the description page kept from open().
 */
#include "votes/voting/VoteItemsViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/votes/VoteTestSupport.h"
#include "ui/attachments/PhotoBrowser.h"
#include "votes/article/VoteArticleViewController.h"
#include "votes/description/VoteDescriptionViewController.h"
#include "votes/voting/VoteItemCell.h"
#include "votes/voting/VoteItemLayout.h"

namespace hv::test {
namespace {

using V = VoteItemsViewController;

class VoteItemsTest : public AppFixture {
protected:
    // The session has to exist before the pages are opened, since the save is checked for its
    // token.
    void SetUp() override { loginAs("A0001"); }
    void TearDown() override { Screen::resetForTesting(); }
    // The description page of a running paper, and the voting screen over it.
    void open(Json items, long long limit = 2) {
        // The limit and the items travel in the server's reply. The description page gets a header
        // of its own below, without either.
        Json head = votePaper("V1");
        head["maxVoteNum"] = limit;
        head["paperBodies"] = std::move(items);
        // With no identity questions in the paper, the saved vote carries an empty ansEmpInfos.
        head["targetEmpProps"] = Json::array();
        answer(V::kItemsPath, Json{{"paperHead", head}});
        answer(VoteDescriptionViewController::kReportPath, Json{{"paperHead", {{"attendance", "9"}}}});
        description = std::dynamic_pointer_cast<VoteDescriptionViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("votesDescTVC"));
        Json shown = votePaper("V1");
        // Read back after the vote, to show that the refreshed count didn't replace the rest of
        // the header.
        shown["valueDesc"] = "評選";
        description->setOnePaperHeader(recordFromJson<PaperHeader>(shown));
        window = show(description);
        settle();
        // The tap also proves that the paper is running and not yet voted on, as otherwise the
        // button would be disabled or lead to the results.
        ASSERT_TRUE(driver().tap("立即開始").ok);
        settle();
        screen = std::dynamic_pointer_cast<V>(top());
        ASSERT_TRUE(screen);
    }
    std::shared_ptr<ViewController> top() { return description->navigationController()->topViewController(); }
    // Every item is a section of its own with a single row.
    std::shared_ptr<VoteItemCell> cell(std::size_t item) {
        return std::dynamic_pointer_cast<VoteItemCell>(screen->tableView()->cellForRowAtIndexPath({item, 0}));
    }
    static Json textItems(int count) {
        Json items = Json::array();
        // Ids start at 101, so the item at index 1 has id 102.
        for (int i = 1; i <= count; ++i) items.push_back(voteItem(100 + i, "項目" + std::to_string(i)));
        return items;
    }

    std::shared_ptr<VoteDescriptionViewController> description;
    std::shared_ptr<V> screen;
    std::shared_ptr<Window> window;
};

TEST_F(VoteItemsTest, TicksStopAtTheLimitAndTheVoteSendsTheChosenInOrder) {
    ASSERT_NO_FATAL_FAILURE(open(textItems(4), 2));
    EXPECT_EQ(sent(V::kItemsPath).at(0).json().value_or(Json()), (Json{{"paperNo", "V1"}}));
    EXPECT_EQ(V::limitText(screen->paperHeader()), "(最多投2票)");
    // Voting with nothing ticked gives a message and sends no request, which the check on the save
    // path further down confirms.
    ASSERT_TRUE(driver().tap("投票").ok);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"您還未進行選擇"});
    driver().advance(5);

    // The first two taps use up the limit of 2. The third is refused with a message and leaves its
    // box empty.
    for (std::size_t item : {0u, 2u, 3u}) driver().tapRow(screen->tableView(), item, 0);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"最多只能投2票!"});
    EXPECT_EQ(screen->ansChooseNum(), 2u);
    EXPECT_EQ(cell(3)->imgViewCircle->image()->name(), "boxVote");
    // Un-choosing is always allowed, and frees a place.
    driver().tapRow(screen->tableView(), 0, 0);
    // Takes the place freed by item 0, so items 1 and 2 are now chosen, item 2 having been ticked
    // first.
    driver().tapRow(screen->tableView(), 1, 0);
    EXPECT_EQ(cell(0)->imgViewCircle->image()->name(), "boxVote");
    EXPECT_EQ(cell(1)->imgViewCircle->image()->name(), "boxTick");
    EXPECT_TRUE(sent(V::kSavePath).empty());

    answer(V::kSavePath, Json{{"success", true}});
    driver().advance(5);
    ASSERT_TRUE(driver().tap("投票").ok);
    settle();
    ASSERT_EQ(sent(V::kSavePath).size(), 1u);
    // The ids go out in the paper's order, 102 before 103, and not in the order of the taps. Items
    // that aren't chosen are left out.
    EXPECT_EQ(sent(V::kSavePath)[0].json().value_or(Json()),
              (Json{{"paperNo", "V1"},
                    {"ansEmpInfos", Json::array()},
                    {"paperAnsBodies", Json::array({{{"paperBodyId", 102}, {"ansA", "Y"}}, {{"paperBodyId", 103}, {"ansA", "Y"}}})}}));
    EXPECT_EQ(sent(V::kSavePath)[0].header("token"), "test-token");
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"您的投票已提交，感謝您的參與!"});
    // Back on the description page, voted: the results button, and a fresh count.
    EXPECT_EQ(top(), description);
    EXPECT_TRUE(description->hasAnswer());
    EXPECT_EQ(description->onePaperHeader().valueDesc, "評選");
    EXPECT_EQ(description->button1->currentTitle(), "投票結果查看");
    // The page asked for no report before the vote; this single request comes from its return with
    // the vote cast.
    EXPECT_EQ(sent(VoteDescriptionViewController::kReportPath).size(), 1u);
}

TEST_F(VoteItemsTest, EachLimitTakesThatManyTicksAndRefusesOneMore) {
    for (long long limit : {1, 2, 3}) {
        ASSERT_NO_FATAL_FAILURE(open(textItems(4), limit));
        // Runs up to and including the limit, so it taps one row more than allowed. Four items are
        // enough for the highest limit, 3.
        for (long long item = 0; item <= limit; ++item) driver().tapRow(screen->tableView(), std::size_t(item), 0);
        EXPECT_EQ(screen->ansChooseNum(), std::size_t(limit));
        EXPECT_EQ(overlayTexts(), std::vector<std::string>{"最多只能投" + std::to_string(limit) + "票!"}) << limit;
        EXPECT_EQ(cell(std::size_t(limit))->imgViewCircle->image()->name(), "boxVote");
        // Clears the message, so that the next round's comparison finds one text and not two.
        driver().advance(5);
    }
}

TEST_F(VoteItemsTest, OneTapOneVoteWhileTheSaveIsUnderWay) {
    ASSERT_NO_FATAL_FAILURE(open(textItems(2), 1));
    // The delayed reply holds the save open while the second and third attempts are made.
    server().answer("POST", std::string("/vlhb/") + V::kSavePath, 200, Json{{"success", true}}, Seconds(0.3));
    driver().tapRow(screen->tableView(), 0, 0);
    ASSERT_TRUE(driver().tap("投票").ok);
    EXPECT_FALSE(screen->voteButton()->isEnabled());
    EXPECT_FALSE(driver().tap("投票").ok);
    // Calls the handler without the button, so disabling the button isn't enough: the handler
    // itself has to ignore a call during a save.
    screen->finishBtnClick();  // however it is reached
    settle();
    EXPECT_EQ(sent(V::kSavePath).size(), 1u);
}

TEST_F(VoteItemsTest, AFailedSaveKeepsTheChoicesForAnotherTry) {
    ASSERT_NO_FATAL_FAILURE(open(textItems(2), 1));
    // A failing status whose text from the server is shown to the user as it is.
    answer(V::kSavePath, Json{{"errormessage", "您已參與過此投票！"}}, 551);
    driver().tapRow(screen->tableView(), 1, 0);
    driver().tap("投票");
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"您已參與過此投票！"});
    // The page stays open with its tick and a usable button, so the same vote can be sent again.
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(screen->voteButton()->isEnabled());
    EXPECT_EQ(screen->ansChooseNum(), 1u);
}

TEST_F(VoteItemsTest, PicturesAreAskedForPictureItemsOnlyAndFitTheWidth) {
    // A narrow screen, on which the 400 by 300 picture has to be scaled down.
    Screen::setMainSize(320, 568);
    // The thumbnail lies in a folder m beside the full picture, so 2016/06/beef.png is asked for
    // as 2016/06/m/beef.png.
    server().answer("GET", "/vlhb/resources/download/qss/2016/06/m/beef.png", 200, pngBytes(400, 300), "image/png");
    Json items = Json::array({voteItem(1, "黑椒牛柳", "2016/06/beef.png", "Y"),
                              voteItem(2, "文字項目", "a/looks-like.png"),
                              voteItem(3, "有文章的項目", "說明文字", "N", "Y", "articles/a.html")});
    ASSERT_NO_FATAL_FAILURE(open(items, 1));
    settle();
    // The one picture item's thumbnail, and no text item's description as an address.
    auto asked = sentContaining(server(), "resources/download/qss/");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, "/vlhb/resources/download/qss/2016/06/m/beef.png");

    const auto& picture = *screen->cellArray()[0];
    EXPECT_EQ(picture.imgViewFrame.width(), 300);
    // The width is 320 - 20 = 300, and the height keeps the picture's shape: 300 * 300 / 400 =
    // 225.
    EXPECT_EQ(picture.imgViewFrame.height(), 225);
    EXPECT_EQ(picture.cellHeight, 53 + 8 + 225);
    EXPECT_EQ(screen->cellArray()[1]->cellHeight, 53 + 29 + 8);

    auto pictureCell = cell(0);
    ASSERT_TRUE(pictureCell);
    // The cell has to have the picture in its view tree before it can be tapped.
    EXPECT_EQ(pictureCell->imgView->superview(), pictureCell->contentView().get());
    driver().tap(pictureCell->imgView);
    settle();
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(top());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->photoCount(), 1u);
    driver().goBack();
    settle();
    EXPECT_EQ(sent(V::kItemsPath).size(), 1u);  // back from the picture: the items stay
}

TEST_F(VoteItemsTest, AReusedRowShowsOnlyItsOwnItemsParts) {
    Json items = Json::array({voteItem(1, "有文章的項目", "說明文字", "N", "Y", "articles/a.html"), voteItem(2, "普通項目")});
    ASSERT_NO_FATAL_FAILURE(open(items, 1));
    settle();
    // One cell is given two layouts in turn, which is what the table does when it recycles a row,
    // without having to scroll a long list.
    VoteItemCell reused;
    reused.setCellHeight(*screen->cellArray()[0]);
    EXPECT_EQ(reused.quesArticalBtn->superview(), reused.contentView().get());
    EXPECT_EQ(reused.descLabel->text(), "說明文字");
    reused.setCellHeight(*screen->cellArray()[1]);
    EXPECT_EQ(reused.titleLabel->text(), "普通項目");
    // Parts the new item lacks are taken out of the cell, not left in place with old contents.
    EXPECT_EQ(reused.quesArticalBtn->superview(), nullptr);
    EXPECT_EQ(reused.descLabel->superview(), nullptr);
    EXPECT_EQ(reused.titleLabel->frame().width(), Screen::mainSize().width - 50);
}

TEST_F(VoteItemsTest, LeavingWithAChoiceAsksFirstAndAnEmptyPaperOffersNoVote) {
    Json items = Json::array({voteItem(1, "有文章的項目", "說明文字", "N", "Y", "articles/a.html"), voteItem(2, "普通項目")});
    ASSERT_NO_FATAL_FAILURE(open(items, 1));
    ASSERT_TRUE(driver().tap("查看").ok);
    settle();
    auto article = std::dynamic_pointer_cast<VoteArticleViewController>(top());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->ansLink(), "articles/a.html");
    EXPECT_EQ(article->title(), "內容詳情");
    // Nothing is ticked yet. The screen is still there after the article, and the choice made next
    // is what calls for the question on leaving.
    driver().goBack();
    settle();

    driver().tapRow(screen->tableView(), 1, 0);
    ASSERT_TRUE(driver().tap("返回").ok);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->title(), "是否放棄編輯內容？");
    driver().tapAlertButton("繼續編輯");
    EXPECT_EQ(top(), screen);
    // The question comes up again on the second try, as the choice was kept; giving up then closes
    // the page.
    driver().tap("返回");
    driver().tapAlertButton("放棄");
    settle();
    EXPECT_EQ(top(), description);

    // Opened a second time within the same test. Without items there is no toolbar and so no vote
    // button, and leaving asks nothing.
    ASSERT_NO_FATAL_FAILURE(open(Json::array(), 1));
    EXPECT_TRUE(screen->navigationController()->isToolbarHidden());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0u);
    driver().tap("返回");
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

}  // namespace
}  // namespace hv::test
