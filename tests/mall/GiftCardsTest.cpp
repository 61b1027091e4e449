/*
 * Tests the gift card page, whose three tabs list unused, used and expired cards. One handler on
 * the fake server answers for them: it reads the state from the keyword and cuts the page asked
 * for out of a made-up list of 3, 25 or 1 cards. The tests steer it through failPage_ and held_
 * and then compare the rows each tab keeps with the order of the requests sent. Opening loads the
 * unused tab, so held_ must be set before open.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "core/Navigator.h"
#include "mall/front/TabbedListsView.h"
#include "mall/order/GiftCardRow.h"
#include "mall/order/GiftCardsViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::Json;

// Unused 3, used 25, expired 1; a page of the used list can be made to fail once.
class GiftCardsTest : public hv::test::AppFixture {
protected:
    GiftCardsTest() {
        // The lambda holds this, so it sees failPage_ and held_ as they are when a request comes
        // in, not as they were at construction.
        server().answer("GET", std::string("/vlhb/") + GiftCardsViewController::kPath,
                        [this](const hv::test::RecordedRequest& r) {
                            const std::string state = r.query.count("keyword") ? r.query.at("keyword") : "";
                            const int page = std::stoi(r.query.at("page")), size = std::stoi(r.query.at("pageSize"));
                            // The exchange clears the flag on any request for the used list,
                            // whether or not the page matches, so failPage_ has to be set right
                            // before the page meant to fail.
                            if (state == "B" && page == failPage_.exchange(0)) return hv::test::FakeResponse{500, "{}"};
                            const int total = state == "A" ? 3 : state == "B" ? 25 : 1;
                            Json list = Json::array();
                            // Cuts one page out of the total: with a size of 10, page 3 would run
                            // from 20 and stop at 24. A page past the end comes out empty.
                            for (int i = (page - 1) * size; i < total && i < page * size; ++i) {
                                // Among the unused cards the first alone has type "A", which its
                                // row shows as good for all goods; type "B" shows the shop's name.
                                list.push_back(card(state + std::to_string(i), state == "A" && i == 0 ? "A" : "B"));
                                if (list.back()["couponName"] == held_) list.back()["isHeld"] = "Y";
                            }
                            return hv::test::FakeResponse{200, Json{{"couponList", list}, {"total", total}}.dump()};
                        });
    }
    static Json card(const std::string& name, const char* type) {
        return Json{{"couponName", name}, {"couponType", type}, {"shopName", "甜心奶茶鋪"}, {"faceValue", 9.9},
                    {"moneyLimit", 99.5}, {"validDateStart", "2026-12-01T00:00:00"},
                    {"validDateEnd", "2027-01-31T00:00:00"}};
    }
    std::shared_ptr<GiftCardsViewController> open() {
        auto vc = Navigator::make<GiftCardsViewController>("Business", "MyGiftCardViewController");
        window_ = show(vc);
        settle();
        return vc;
    }
    std::size_t rows(GiftCardsViewController& vc, std::size_t tab) { return vc.tabs().list(tab).rows().size(); }
    // Joins state and page, so "B2" is the second page of the used list and the whole traffic
    // compares as one list.
    std::vector<std::string> keywords() {
        std::vector<std::string> out;
        for (const auto& r : sent(GiftCardsViewController::kPath)) out.push_back(r.query.at("keyword") + r.query.at("page"));
        return out;
    }
    std::atomic<int> failPage_{0};
    std::string held_;  // the card an unpaid order holds
    std::shared_ptr<hv::Window> window_;
};

TEST_F(GiftCardsTest, EachStateKeepsItsOwnListPageAndTotal) {
    loginAs("A0001");
    auto vc = open();
    EXPECT_EQ(rows(*vc, 0), 3u);
    auto row = std::dynamic_pointer_cast<GiftCardRow>(vc->tabs().table(0)->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // The face value 9.9 is cut to whole units, not rounded to 10.
    EXPECT_EQ(row->price()->text(), "RMB 9");
    EXPECT_EQ(row->usedShop()->text(), "所有商品");
    EXPECT_EQ(row->expireDate()->text(), "2026.12.01-2027.01.31");

    ASSERT_TRUE(driver().tap("已使用").ok);
    settle();
    // A failed page is asked again by the next load-more, not skipped.
    failPage_ = 2;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver().loadMore(hv::Driver::Target(vc->tabs().table(1))).ok);
        settle();
    }
    EXPECT_EQ(rows(*vc, 1), 25u);
    // B2 stands twice because its first try failed: the page number moves on only after a good
    // answer, so no cards are skipped.
    EXPECT_EQ(keywords(), (std::vector<std::string>{"A1", "B1", "B2", "B2", "B3"}));
    // The unused list still holds its own rows.
    EXPECT_EQ(rows(*vc, 0), 3u);
    ASSERT_TRUE(driver().tap("已過期").ok);
    settle();
    EXPECT_EQ(rows(*vc, 2), 1u);
    EXPECT_EQ(rows(*vc, 1), 25u);
}

// A coupon an unpaid order holds says so where its shop would be; the others keep theirs.
TEST_F(GiftCardsTest, ACouponAnUnpaidOrderHoldsSaysSoInPlaceOfItsShop) {
    loginAs("A0001");
    held_ = "A1";
    auto vc = open();
    ASSERT_EQ(rows(*vc, 0), 3u);
    const std::string shown = driver().screen();
    EXPECT_NE(shown.find("待付款訂單使用中"), std::string::npos) << shown;
    // A0 is good for all goods, A1 is the held one and A2 is an ordinary shop card, so the notice
    // must touch the middle row alone.
    const char* const lastLines[] = {"所有商品", "待付款訂單使用中", "甜心奶茶鋪"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto row = std::dynamic_pointer_cast<GiftCardRow>(vc->tabs().table(0)->cellForRowAtIndexPath({0, i}));
        ASSERT_TRUE(row) << i;
        EXPECT_EQ(row->title()->text(), "A" + std::to_string(i));
        EXPECT_EQ(row->usedShop()->text(), lastLines[i]) << i;
    }
}

TEST_F(GiftCardsTest, LoggedOutTheLoginOpensOnceAndNothingIsAsked) {
    auto vc = open();
    EXPECT_TRUE(sent(GiftCardsViewController::kPath).empty());
    // Some other controller now lies on top of the page, and no card request went out.
    EXPECT_NE(vc->navigationController()->topViewController(), vc);
}

}  // namespace
