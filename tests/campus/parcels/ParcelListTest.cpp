/*
 * Exercises the parcel list and what it leads to: the row cell, paging, the offline cover, a
 * parcel opened from a message, the detail page and the search. The screen tests set the server's
 * answers, call open(), act through the driver, settle, and then read the top screen, the footer
 * title or the requests sent. The list keeps one section per parcel, so tapRow is given the
 * parcel's index as section and 0 as row. Opening already requests page 1, which is why the counts
 * of list requests start at one.
 */
#include <gtest/gtest.h>

#include "campus/parcels/ParcelCell.h"
#include "campus/parcels/ParcelDetailViewController.h"
#include "campus/parcels/ParcelListViewController.h"
#include "campus/parcels/ParcelSearchViewController.h"
#include "core/Navigator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/campus/parcels/ParcelTestSupport.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/lists/PagedList.h"
#include "ui/placeholders/NoNetworkView.h"
#include "ui/placeholders/OfflineCover.h"

namespace hv::test {
namespace {

using L = ParcelListViewController;

class ParcelListTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    // `values` are handed to the screen as it is made; a msgId in them makes the list open that
    // parcel.
    std::shared_ptr<L> open(const Json& values = Json::object()) {
        auto screen = Navigator::make<L>(L::kStoryboard, L::kIdentifier, values);
        EXPECT_TRUE(screen);
        window = show(screen);
        settle();
        return screen;
    }
    std::shared_ptr<ViewController> top(L& screen) { return screen.navigationController()->topViewController(); }
    std::shared_ptr<Window> window;
};

TEST(ParcelCellTest, RowShowsDayWaybillPlaceSenderAndTheSignStateInItsColour) {
    struct Case {
        Json extra;
        const char* day;
        const char* state;
        Color colour;
    };
    // Y is the one value here that counts as signed; N, an empty value and null all read as not
    // signed. The last case also drops the date, so the day label must be emptied after three rows
    // that filled it.
    const Case cases[] = {
        {{{"isEnable", "Y"}}, "2016年06月02日", "已簽收", ParcelCell::signedColor()},
        {{{"isEnable", "N"}}, "2016年06月02日", "未簽收", ParcelCell::notSignedColor()},
        {{{"isEnable", ""}}, "2016年06月02日", "未簽收", ParcelCell::notSignedColor()},
        {{{"isEnable", nullptr}, {"createDate", nullptr}}, "", "未簽收", ParcelCell::notSignedColor()},
    };
    // One reused row: each fill replaces every text.
    auto cell = std::make_shared<ParcelCell>();
    for (const Case& c : cases) {
        cell->setParcel(recordFromJson<Parcel>(testParcel(4, c.extra)));
        EXPECT_EQ(cell->createDateLabel->text(), c.day) << c.extra.dump();
        // Waybill SF4 and sender 寄件人4 both carry the number 4 given to testParcel.
        EXPECT_EQ(cell->expressNoLabel->text(), "SF4");
        EXPECT_EQ(cell->addressLabel->text(), "B區宿舍驛站");
        EXPECT_EQ(cell->senderNameLabel->text(), "寄件人4");
        EXPECT_EQ(cell->stateLabel->text(), c.state);
        EXPECT_EQ(cell->stateLabel->textColor(), c.colour) << c.extra.dump();
    }
}

TEST_F(ParcelListTest, PagesOfTenTitledWithThePageLastLoadedUntilTheTotal) {
    answerPaged(L::kListPath, "expressInfos", testParcels(25));
    auto screen = open();
    EXPECT_EQ(screen->title(), "快遞信息");
    auto first = sent(L::kListPath);
    ASSERT_EQ(first.size(), 1u);
    // The whole body is compared, so the plain list must send no key besides these two.
    EXPECT_EQ(*first[0].json(), (Json{{"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(first[0].header("token"), "test-token");
    EXPECT_EQ(first[0].header("x-requested-with"), "XMLHttpRequest");
    // One section per parcel.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 10u);

    auto footer = RefreshFooter::of(*screen->tableView());
    ASSERT_TRUE(driver().loadMore(screen->tableView()).ok);
    settle();
    EXPECT_EQ(screen->results().size(), 20u);
    // 25 parcels at ten a page make 3 pages. The footer names the page last loaded, so after one
    // further load it reads page 2 of 3.
    EXPECT_EQ(footer->title(RefreshState::Refreshing), "數據加載中...\n共3頁,第2頁");
    ASSERT_TRUE(driver().loadMore(screen->tableView()).ok);
    settle();
    EXPECT_EQ(screen->results().size(), 25u);
    // Everything is loaded: the end of the list asks nothing more.
    driver().loadMore(screen->tableView());
    settle();
    EXPECT_EQ(sent(L::kListPath).size(), 3u);
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
}

TEST_F(ParcelListTest, ATotalOfTheLargestWholeNumberCountsItsPagesAndAsksTheNext) {
    const long long most = 9223372036854775807LL;
    auto rows = testParcels(10);
    // The total stands both on each row and beside the list with the same value, so the result
    // does not depend on which of them is read.
    for (auto& row : rows) row["totalCount"] = most;
    // This answer is not split into pages: page 2 brings the same ten rows, so the test looks at
    // the footer and the request and not at the number of results.
    answer(L::kListPath, Json{{"expressInfos", rows}, {"total", most}});
    auto screen = open();
    EXPECT_EQ(screen->tableView()->numberOfSections(), 10u);
    ASSERT_TRUE(driver().loadMore(screen->tableView()).ok) << driver().screen();
    settle();
    // 9223372036854775807 divided by 10 and rounded up is 922337203685477581. Adding 9 before
    // dividing would overflow a signed 64-bit integer, so the rounding has to be done another way.
    EXPECT_EQ(RefreshFooter::of(*screen->tableView())->title(RefreshState::Refreshing),
              "數據加載中...\n共922337203685477581頁,第2頁");
    auto asked = sent(L::kListPath);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(*asked[1].json(), (Json{{"page", 2}, {"pageSize", 10}}));
}

TEST_F(ParcelListTest, EmptyAndShortListsCountTheirPages) {
    struct Case {
        int parcels;
        const char* title;
    };
    // Rounding up gives 0 pages for no parcels and 1 page for five, while the page loaded is 1 in
    // both.
    for (const Case& c : {Case{0, "數據加載中...\n共0頁,第1頁"}, Case{5, "數據加載中...\n共1頁,第1頁"}}) {
        answerPaged(L::kListPath, "expressInfos", testParcels(c.parcels));
        auto screen = open();
        EXPECT_EQ(RefreshFooter::of(*screen->tableView())->title(RefreshState::Refreshing), c.title);
        if (c.parcels == 0) {
            EXPECT_EQ(rowsToTap(), std::vector<std::string>{}) << driver().screen();
            EXPECT_NE(driver().screen().find(L::kEmptyText), std::string::npos);
            // The no-data row opens nothing.
            driver().tapRow(screen->tableView(), 0, 0);
            EXPECT_EQ(top(*screen).get(), screen.get());
        }
    }
}

TEST_F(ParcelListTest, OfflineTheListOnlySaysSoButAPageAskedOfflineCoversItAndItsButtonAsksThatPage) {
    answerPaged(L::kListPath, "expressInfos", testParcels(25));
    auto screen = open();
    // Page 1 is already loaded, so a failed reload has rows to keep: a message is enough and the
    // ten parcels stay.
    setNetwork(0);
    driver().pull(screen->tableView());
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力"});
    EXPECT_EQ(screen->results().size(), 10u);
    driver().advance(1);  // the pull-down closes

    auto more = driver().loadMore(screen->tableView());
    // The list accepts the gesture while offline; the cover appears in place of a request, and the
    // count of list requests stays at one.
    EXPECT_TRUE(more.ok) << more.message << driver().screen();
    settle();
    auto* cover = screen->paging().offlineCover();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->isShown());
    EXPECT_EQ(sent(L::kListPath).size(), 1u);

    setNetwork(2);
    // The cover lies on the list itself, which the text rendering shows only as rows.
    cover->view()->reloadBtnClick();
    settle();
    auto asked = sent(L::kListPath);
    ASSERT_EQ(asked.size(), 2u);
    // The reload button asks for page 2, the page that was missed, and its ten rows are added to
    // the first ten.
    EXPECT_EQ((*asked[1].json())["page"], 2);
    EXPECT_EQ(screen->results().size(), 20u);
    EXPECT_FALSE(cover->isShown());
}

TEST_F(ParcelListTest, AParcelMessageOpensItsDetailOnceAfterTheList) {
    answerPaged(L::kListPath, "expressInfos", testParcels(3));
    // The waybill equals the msgId given below, which the list sends as `condition`.
    answer(L::kOnePath, Json{{"expressInfo", testParcel(7, {{"expressOrderNo", "SF1234567890"}})}});
    auto screen = open(Json{{"msgId", "SF1234567890"}});
    auto asked = sent(L::kOnePath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(*asked[0].json(), (Json{{"condition", "SF1234567890"}}));
    EXPECT_EQ(sent(L::kListPath).size(), 1u);
    auto detail = std::dynamic_pointer_cast<ParcelDetailViewController>(top(*screen));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderNoLabel->text(), "SF1234567890");

    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // Coming back shows the list again, but the msgId must not open the detail a second time, or
    // the person could not get back to the list.
    EXPECT_EQ(top(*screen).get(), screen.get());
    EXPECT_EQ(sent(L::kOnePath).size(), 1u);
    // Back on the list it loads page 1 again.
    EXPECT_EQ(sent(L::kListPath).size(), 2u);
}

TEST_F(ParcelListTest, ATappedParcelShowsEveryFieldAndOnlyParcelsOutsideTheStaffRoomAreWeighed) {
    struct Case {
        Json parcel;
        bool weighed;
        const char* weight;
    };
    // Both parcels weigh 2.5, so the pick-up place decides. For the first one the weight title is
    // hidden and the weight text is left empty too.
    const Case cases[] = {
        {testParcel(1, {{"takenAddress", "員工快遞收發室"}, {"weight", "2.5"}}), false, ""},
        {testParcel(3, {{"takenAddress", "B區宿舍驛站"}, {"weight", "2.5"}}), true, "2.5"},
    };
    for (const Case& c : cases) {
        answerPaged(L::kListPath, "expressInfos", {c.parcel});
        auto screen = open();
        ASSERT_TRUE(driver().tapRow(screen->tableView(), 0, 0).ok);
        settle();
        auto detail = std::dynamic_pointer_cast<ParcelDetailViewController>(top(*screen));
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->kiloLabel->isHidden(), !c.weighed);
        if (c.weighed) EXPECT_EQ(detail->kiloLabel->text(), "重量(kg)");
        EXPECT_EQ(detail->expressWeightLabel->text(), c.weight);
        EXPECT_EQ(detail->takeAddressLabel->text(), jsonText(c.parcel, "takenAddress"));
    }
}

TEST_F(ParcelListTest, DetailOfAParcelNotSignedForLeavesSignerAndTimeEmpty) {
    const Json parcel = testParcel(1, {{"isEnable", "N"}, {"signer", nullptr}, {"signDate", nullptr}});
    const Json signedParcel = testParcel(2);
    // The signed parcel comes second but is opened first, so its signer and sign time are on the
    // page when the unsigned one follows.
    answerPaged(L::kListPath, "expressInfos", {parcel, signedParcel});
    auto screen = open();
    ASSERT_TRUE(driver().tapRow(screen->tableView(), 1, 0).ok);
    settle();
    auto detail = std::dynamic_pointer_cast<ParcelDetailViewController>(top(*screen));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "快遞詳情");
    EXPECT_EQ(detail->signStateLabel->text(), "已簽收");
    EXPECT_EQ(detail->signTimeLabel->text(), "2016年06月03日17時30分");
    EXPECT_EQ(detail->createDateLabel->text(), "2016年06月02日09時05分");
    const std::pair<std::shared_ptr<Label>, const char*> fields[] = {
        {detail->expressCompanyLabel, "順豐速運"}, {detail->expressTypeLabel, "包裹"},
        {detail->expressCountLabel, "1"},        {detail->senderNameLabel, "寄件人2"},
        {detail->senderPhoneLabel, "13900001112"}, {detail->senderAddressLabel, "深圳市南山區"},
        {detail->receiverNameLabel, "王小明"},      {detail->receiverDeptLabel, "研發一部"},
        {detail->receiverTelLabel, "13812345678"},  {detail->signerLabel, "王小明"}};
    for (const auto& [label, text] : fields) EXPECT_EQ(label->text(), text);

    // The same detail page, reused, shows the parcel given last.
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    ASSERT_TRUE(driver().tapRow(screen->tableView(), 0, 0).ok);
    settle();
    // The list reuses one detail page, so a field that is not overwritten would still show the
    // signed parcel; signer and time must therefore be set to empty.
    EXPECT_EQ(top(*screen), detail);
    EXPECT_EQ(detail->signStateLabel->text(), "未簽收");
    EXPECT_EQ(detail->signStateLabel->textColor(), ParcelCell::notSignedColor());
    EXPECT_EQ(detail->signTimeLabel->text(), "");
    EXPECT_EQ(detail->signerLabel->text(), "");
}

TEST_F(ParcelListTest, TheBarsSearchButtonOpensANewSearchEachTime) {
    answerPaged(L::kListPath, "expressInfos", testParcels(1));
    auto screen = open();
    ASSERT_TRUE(driver().tap("搜索").ok) << driver().screen();
    settle();
    auto search = std::dynamic_pointer_cast<ParcelSearchViewController>(top(*screen));
    ASSERT_TRUE(search);
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    ASSERT_TRUE(driver().tap("搜索").ok);
    settle();
    // `search` still holds the first screen, so its address cannot be given to a new object, and a
    // differing pointer proves a new screen.
    EXPECT_NE(top(*screen), search);
    EXPECT_TRUE(std::dynamic_pointer_cast<ParcelSearchViewController>(top(*screen)));
}

}  // namespace
}  // namespace hv::test
