/*
 * Drives the screen that shows members as three cards, left, middle and right, over a batch taken
 * from the server. open logs in, sets the batch, shows the screen and lets it settle; the tests
 * then swipe, shake or tap and read the cards back through shownNumbers. A shake asks for a new
 * batch and lays it out as a grid, and choosing a photo there feeds the cards again. A new answer
 * must be set before the shake that is to receive it.
 */
#include "matchmaking/encounter/EncounterViewController.h"

#include "matchmaking/encounter/EncounterCollectionView.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

class EncounterTest : public MeetingFixture {
protected:
    // Members are numbered from B1010 and their ids from 100, so a position in the batch can be
    // read off the employee number: index 3 is B1013.
    Json batch(int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back(datingMember("B10" + std::to_string(10 + i), "0", 100 + i));
        return Json{{"datMemberList", list}};
    }
    std::shared_ptr<EncounterViewController> open(int count) {
        loginMember("A0001", "1", true);
        answer(MeetingBoard::kMembersPath, batch(count));
        screen = Navigator::make<EncounterViewController>(MeetingBoard::kStoryboard, MeetingBoard::kEncounter);
        window = show(screen);
        settle();
        return screen;
    }
    // Each card must already hold a member, as the pointers are followed unchecked; open the
    // screen with a count of at least 1.
    std::vector<std::string> shownNumbers() {
        return {screen->leftView->datingMember()->empNo, screen->currentView->datingMember()->empNo,
                screen->rightView->datingMember()->empNo};
    }
    std::shared_ptr<EncounterViewController> screen;
};

TEST_F(EncounterTest, TheNeighboursWrapAround) {
    struct Case { std::size_t index, count, left, right; };
    // The step wraps at both ends: of 5, index 0 has 4 on its left and index 4 has 0 on its right.
    // With 2 members both neighbours are the same one, and an empty batch gives 0.
    for (const Case& c : {Case{0, 5, 4, 1}, Case{4, 5, 3, 0}, Case{0, 1, 0, 0}, Case{1, 2, 0, 0}, Case{0, 0, 0, 0}}) {
        EXPECT_EQ(EncounterViewController::leftOf(c.index, c.count), c.left) << c.index << "/" << c.count;
        EXPECT_EQ(EncounterViewController::rightOf(c.index, c.count), c.right) << c.index << "/" << c.count;
    }
}

TEST_F(EncounterTest, SwipingPastEitherEndWrapsAround) {
    open(3);
    EXPECT_EQ(shownNumbers(), (std::vector<std::string>{"B1012", "B1010", "B1011"}));
    // Paging back from B1010, the first, brings B1012, the last, to the middle. The two forward
    // turns below then pass B1010 and stop at B1011.
    ASSERT_TRUE(driver().turnPage(screen->currentView, false).ok);
    EXPECT_EQ(shownNumbers(), (std::vector<std::string>{"B1011", "B1012", "B1010"}));
    ASSERT_TRUE(driver().turnPage(screen->currentView, true).ok);
    ASSERT_TRUE(driver().turnPage(screen->currentView, true).ok);
    EXPECT_EQ(screen->currentView->nameLabel->text(), "B1011-林雅婷");
    // However many pages were turned, the scroll view rests one width in, on the middle card,
    // which leaves a page to swipe to on either side.
    EXPECT_EQ(screen->scrollView->contentOffset().x, screen->scrollView->frame().width());
}

TEST_F(EncounterTest, OneMemberFillsAllThreeCards) {
    open(1);
    driver().turnPage(screen->currentView, true);
    EXPECT_EQ(shownNumbers(), (std::vector<std::string>(3, "B1010")));
}

// The grid of a shake is made once, sits in the window only while it shows, leaves with
// its screen, and scrolls when it is taller than the screen.
TEST_F(EncounterTest, AShakeShowsTheBatchAsAGridThatLeavesWithItsScreen) {
    open(3);
    auto grid = screen->collection;
    answer(MeetingBoard::kMembersPath, batch(9));
    ASSERT_TRUE(driver().shake().ok);
    settle();
    ASSERT_TRUE(grid->isShowing());
    EXPECT_EQ(grid->superview(), window.get());
    EXPECT_EQ(grid->imgUrlArray().size(), 9u);
    EXPECT_EQ(grid->collectionView->frame().height(), 260);
    EXPECT_EQ(sent(MeetingBoard::kMembersPath).size(), 2u);

    // The grid hangs in the window and not in the screen's own view, so a push would leave it
    // lying over the next screen unless it is taken down.
    screen->navigationController()->pushViewController(std::make_shared<ViewController>(), false);
    settle();
    EXPECT_FALSE(grid->isShowing());

    screen->navigationController()->popViewControllerAnimated(false);
    settle();
    answer(MeetingBoard::kMembersPath, batch(40));
    driver().shake();
    settle();
    EXPECT_EQ(screen->collection, grid);
    // With 40 photos the height has to stop at the grid's own, and the rest is reached by
    // scrolling.
    EXPECT_LE(grid->collectionView->frame().height(), grid->frame().height());
    EXPECT_TRUE(grid->collectionView->isScrollEnabled());
}

TEST_F(EncounterTest, AChosenPhotoGoesOnTheMiddleCard) {
    open(2);
    answer(MeetingBoard::kMembersPath, batch(5));
    driver().shake();
    settle();
    // Index 3 of the shaken batch is B1013. Its neighbours come from that batch too, not from the
    // two members the screen opened with.
    screen->collection->onSelect(3);
    EXPECT_EQ(shownNumbers(), (std::vector<std::string>{"B1012", "B1013", "B1014"}));
}

TEST_F(EncounterTest, BackFromTheMemberPageTheMiddleCardShowsWhatWasDoneThere) {
    open(2);
    answer(MeetingBoard::kMemberPath, Json{{"datingMember", datingMember("B1010", "0", 100)}});
    ASSERT_TRUE(driver().tap(screen->currentView).ok);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<MeetingVIPInfoTableViewController>(
        screen->navigationController()->topViewController()));
    // This is the card's own record, not a copy, so the change below reaches the label once the
    // screen shows again, without another request for members.
    auto member = screen->currentView->datingMember();
    member->likeNum = 9;  // as a zan on the page leaves it
    const auto asked = sent(MeetingBoard::kMembersPath).size();
    driver().goBack();
    settle();
    EXPECT_EQ(screen->currentView->zanNumlabel->text(), "9");
    EXPECT_EQ(sent(MeetingBoard::kMembersPath).size(), asked);
}

TEST_F(EncounterTest, ChipsLeaveNoGapAndTheDefaultPictureStandsWithoutAddresses) {
    open(1);
    // The other members here have sex "0" or "1"; "2" matches neither, and without a birth date
    // there is no age. Both chips hide, and the height chip moves up to x 0.
    Json odd = datingMember("B1010", "2");
    odd.erase("datBir");
    screen->currentView->setDatingMember(std::make_shared<DatingMember>(recordFromJson<DatingMember>(odd)));
    EXPECT_TRUE(screen->currentView->sexLabel->isHidden());
    EXPECT_TRUE(screen->currentView->ageLabel->isHidden());
    EXPECT_EQ(screen->currentView->heightLabel->frame().x(), 0);
    EXPECT_EQ(screen->currentView->keptPhoto->name(), "man.png");
}

}  // namespace
}  // namespace hv::test
