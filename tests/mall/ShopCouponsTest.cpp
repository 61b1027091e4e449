/*
 * Runs the page of a shop's coupon offers against the fake server: listing the offers, taking one,
 * and what follows a refusal or a failure. The fixture prepares two offers before a test opens the
 * page, since opening it already sends the query. Tests then tap a row's button through take() and
 * judge by the requests recorded, the overlay texts and the navigation stack. Recorded requests
 * add up during a test, so later counts include earlier takes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/Navigator.h"
#include "mall/goods/ShopCouponRow.h"
#include "mall/goods/ShopCouponsViewController.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::Json;
using hv::test::FakeResponse;
using hv::test::RecordedRequest;

// The id also goes into the name; limit and perPerson are what the condition line of the row is
// made of, while face value and dates are the same for all offers.
Json offer(long long id, double limit, double perPerson) {
    return Json{{"shopCouponId", id},           {"couponName", "滿減券" + std::to_string(id)},
                {"shopInfoId", 101},            {"moneyLimit", limit},
                {"faceValue", 10},              {"singleAmountLimit", perPerson},
                {"validDateStart", "2016-05-01T00:00:00"}, {"validDateEnd", "2016-06-30T20:00:00"}};
}

// Finds a header whatever the case of its key. Only the key is lowered, so `name` must be passed
// in lower case. A missing header gives "(none)", which tells it from one sent empty. The lambda
// takes unsigned char because std::tolower is undefined for negative values.
std::string headerOf(const RecordedRequest& request, std::string name) {
    for (const auto& [key, value] : request.headers) {
        std::string lower = key;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (lower == name) return value;
    }
    return "(none)";
}

class ShopCouponsTest : public hv::test::AppFixture {
protected:
    // These are the default offers: 401 in section 0 and 402 in section 1. A test that wants
    // others calls answerOffers again before the query it is meant for.
    ShopCouponsTest() { answerOffers({offer(401, 100, 2), offer(402, 99.5, 1)}); }

    void answerOffers(std::vector<Json> offers) {
        answer(ShopCouponsViewController::kCouponsPath, Json{{"shopCouponList", Json(std::move(offers))}});
    }
    std::shared_ptr<ShopCouponsViewController> open() {
        auto vc = Navigator::make<ShopCouponsViewController>(
            "Business", "shopCoupons", Json{{"shop", {{"shopInfoId", 101}, {"shopName", "北門家常菜館"}}}});
        EXPECT_TRUE(vc);
        window_ = show(vc);
        settle();
        return vc;
    }
    // An offer is a section of its own with a single row, so the section is the offer's place in
    // the list. The result is null when there is no such cell or it is of another type.
    std::shared_ptr<ShopCouponRow> row(ShopCouponsViewController& vc, std::size_t section) {
        return std::dynamic_pointer_cast<ShopCouponRow>(vc.tableView()->cellForRowAtIndexPath({section, 0}));
    }
    // Taps the button of the offer in `section`. The result tells whether the tap was accepted,
    // not whether the coupon was taken; that needs settle() and a look at the requests.
    hv::ActionResult take(ShopCouponsViewController& vc, std::size_t section) {
        auto r = row(vc, section);
        if (!r) return hv::ActionResult::failed("no row");
        return driver().tap(hv::Driver::Target(r->viewBtn()));
    }
    // Matches a whole overlay text, not a part of it.
    bool shows(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(ShopCouponsTest, ListsTheOffersUnderTheHeaderPictureWithTheStoredToken) {
    // The login comes before open() because the query goes out while the page opens and must
    // already carry the token.
    loginAs("A0001", "tok-1");
    auto vc = open();
    auto& table = *vc->tableView();
    ASSERT_TRUE(table.tableHeaderView());
    EXPECT_EQ(table.tableHeaderView()->frame().height(), 150);
    ASSERT_EQ(table.numberOfSections(), 2u);
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 0}).height(), 64);
    EXPECT_EQ(table.rectForHeaderInSection(1).height(), 10);

    auto sent = this->sent(ShopCouponsViewController::kCouponsPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].json(), (Json{{"keyword", 101}}));
    EXPECT_EQ(headerOf(sent[0], "token"), "tok-1");
    EXPECT_EQ(headerOf(sent[0], "x-requested-with"), "(none)");

    // Amounts to the cent, the limit as a whole number, the days as written (no shift
    // into the next day however far the device is from the campus).
    struct Zone {
        // The member initializer reads the old zone before the constructor body changes it. The
        // destructor puts it back even when an ASSERT leaves the test early, so later tests do not
        // run in the wrong zone.
        std::string previous = hv::TimeZone::device().name();
        Zone() { hv::TimeZone::setDevice("America/Los_Angeles"); }
        ~Zone() { hv::TimeZone::setDevice(previous); }
    } zone;
    // Appearing again sends the query anew, so the rows are filled with the changed zone in force.
    vc->viewWillAppear(false);
    settle();
    struct Case {
        std::size_t section;
        const char* condition;
    };
    for (Case c : {Case{0, "訂單滿100.00元使用,每人限領2張"}, Case{1, "訂單滿99.50元使用,每人限領1張"}}) {
        auto r = row(*vc, c.section);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->centerLab()->text(), c.condition);
        EXPECT_EQ(r->bottomLab()->text(), "有效期：2016.05.01-2016.06.30");
        EXPECT_EQ(r->viewLab()->text(), "¥10");
    }
}

TEST_F(ShopCouponsTest, AShopWithoutOffersShowsOnlyTheHeaderPicture) {
    // Replaces the two offers from the constructor before the page asks for them.
    answerOffers({});
    auto vc = open();
    EXPECT_EQ(vc->tableView()->numberOfSections(), 0u);
    EXPECT_TRUE(vc->tableView()->tableHeaderView());
    // Logged out the query goes without a token.
    EXPECT_EQ(headerOf(sent(ShopCouponsViewController::kCouponsPath)[0], "token"), "(none)");
}

TEST_F(ShopCouponsTest, AFailedQueryKeepsTheListAndOpensNoLogin) {
    auto vc = open();
    // The first query has filled two sections by now; the failure meets the second one. The two
    // sections must stay, and a stack of one page shows that no login page was pushed.
    answer(ShopCouponsViewController::kCouponsPath, Json{{"errormessage", "會話過期"}}, 550);
    vc->viewWillAppear(false);
    settle();
    EXPECT_EQ(vc->tableView()->numberOfSections(), 2u);
    EXPECT_EQ(vc->navigationController()->viewControllers().size(), 1u);
}

TEST_F(ShopCouponsTest, TakingSendsTheUsersCopyOfTheOffer) {
    loginAs("A0001", "tok-1");
    // The success message depends on "userCoupon" being in the answer;
    // AnAnswerWithoutTheCopyShowsNothing checks the opposite case.
    answer(ShopCouponsViewController::kTakePath, Json{{"userCoupon", {{"userCouponId", 9}}}});
    auto vc = open();
    ASSERT_TRUE(take(*vc, 1).ok);
    settle();
    auto sent = this->sent(ShopCouponsViewController::kTakePath);
    ASSERT_EQ(sent.size(), 1u);
    // The body is copied into a local so that the reference taken from it below stays valid.
    const Json body = *sent[0].json();
    const Json& copy = body.at("userCoupon");
    // Section 1 holds offer 402 with a limit of 1 per person; both values must reach the server in
    // the copy, together with the user number from the login.
    EXPECT_EQ(copy.at("shopCouponId"), 402);
    EXPECT_EQ(copy.at("shopInfoId"), 101);
    EXPECT_EQ(copy.at("userNo"), "A0001");
    EXPECT_EQ(copy.at("creater"), "A0001");
    EXPECT_EQ(copy.at("isEnable"), "Y");
    EXPECT_EQ(copy.at("isUsed"), "N");
    EXPECT_EQ(copy.at("couponType"), "B");
    EXPECT_EQ(copy.at("singleAmountLimit"), 1);
    EXPECT_FALSE(copy.contains("couponName"));  // empty fields stay out
    EXPECT_EQ(headerOf(sent[0], "token"), "tok-1");
    EXPECT_EQ(headerOf(sent[0], "x-requested-with"), "(none)");
    EXPECT_TRUE(shows("優惠券領取成功"));
}

// Only the server's refusal marks the coupon as not to be asked again; other failures
// leave it to be tried again.
TEST_F(ShopCouponsTest, OnlyARefusalStopsFurtherTakes) {
    struct Case {
        int status;  // 0: the connection drops
        bool refused;
    };
    // 551 and 552 count as refusals. 550, 500 and a dropped connection do not, so a second tap
    // must send again.
    for (Case c : {Case{551, true}, Case{552, true}, Case{550, false}, Case{500, false}, Case{0, false}}) {
        SCOPED_TRACE(c.status);
        loginAs("A0001");
        if (c.status == 0) server().closeConnection("POST", std::string("/vlhb/") + ShopCouponsViewController::kTakePath);
        else answer(ShopCouponsViewController::kTakePath, Json{{"errormessage", "每人限領1張"}}, c.status);
        auto vc = open();
        // The server keeps the requests of earlier cases, so each pass measures from its own
        // starting count.
        const std::size_t before = sent(ShopCouponsViewController::kTakePath).size();
        ASSERT_TRUE(take(*vc, 0).ok);
        settle();
        // The client may send a dropped request twice: count what went, not how often.
        const std::size_t afterFirst = sent(ShopCouponsViewController::kTakePath).size();
        EXPECT_GT(afterFirst, before);
        loginAs("A0001");  // a 550 ended the session
        if (!vc->navigationController()) continue;
        // Brings the coupon page back to the top in case the failure opened another page over it;
        // the second tap needs its button.
        vc->navigationController()->popToViewController(vc.get(), false);
        settle();
        ASSERT_TRUE(take(*vc, 0).ok);
        settle();
        // After a refusal the second tap must add no request and show its own message instead.
        // After other failures the count must grow, by one or more.
        if (c.refused) EXPECT_EQ(sent(ShopCouponsViewController::kTakePath).size(), afterFirst);
        else EXPECT_GT(sent(ShopCouponsViewController::kTakePath).size(), afterFirst);
        if (c.refused) EXPECT_TRUE(shows("不能太贪心哦"));
    }
}

TEST_F(ShopCouponsTest, TheRefusalFollowsTheCouponNotTheRow) {
    loginAs("A0001");
    answer(ShopCouponsViewController::kTakePath, Json{{"errormessage", "每人限領2張"}}, 551);
    auto vc = open();
    // Offer 401 is in section 0 here and gets the 551.
    ASSERT_TRUE(take(*vc, 0).ok);
    settle();
    // The offers come back in the other order: the refused one is now the second row.
    answerOffers({offer(402, 99.5, 1), offer(401, 100, 2)});
    vc->viewWillAppear(false);
    settle();
    // The same section now holds 402, which was never refused, so this take goes out as the second
    // request.
    ASSERT_TRUE(take(*vc, 0).ok);
    settle();
    EXPECT_EQ(sent(ShopCouponsViewController::kTakePath).size(), 2u);
    EXPECT_EQ(sent(ShopCouponsViewController::kTakePath).back().json()->at("userCoupon").at("shopCouponId"), 402);
    // 401 has moved to section 1 and must still be held back: the count stays at 2.
    ASSERT_TRUE(take(*vc, 1).ok);
    settle();
    EXPECT_EQ(sent(ShopCouponsViewController::kTakePath).size(), 2u);
}

TEST_F(ShopCouponsTest, TheButtonIsOffWhileItsTakeRuns) {
    loginAs("A0001");
    // The delay of 0.3 seconds keeps the first take unanswered while the next taps are made.
    server().answer("POST", std::string("/vlhb/") + ShopCouponsViewController::kTakePath, [](const RecordedRequest&) {
        FakeResponse response;
        response.body = Json{{"userCoupon", {{"userCouponId", 9}}}}.dump();
        response.delay = hv::Seconds(0.3);
        return response;
    });
    auto vc = open();
    ASSERT_TRUE(take(*vc, 0).ok);
    // There must be no settle() before this tap: it would let the answer arrive and switch the
    // button on again.
    EXPECT_FALSE(take(*vc, 0).ok);
    EXPECT_TRUE(take(*vc, 1).ok);  // another coupon is its own
    settle();
    EXPECT_TRUE(row(*vc, 0)->viewBtn()->isEnabled());
    // Two requests, one for each coupon; the tap on the disabled button sent nothing.
    EXPECT_EQ(sent(ShopCouponsViewController::kTakePath).size(), 2u);
}

TEST_F(ShopCouponsTest, LoggedOutOpensTheLoginAndOfflineSendsNothing) {
    auto vc = open();
    // Offline comes first, still logged out: the user gets the network message and no login page,
    // so the network is checked before the login.
    setNetwork(0);
    ASSERT_TRUE(take(*vc, 0).ok);
    settle();
    EXPECT_TRUE(shows("網絡不給力"));
    EXPECT_EQ(vc->navigationController()->viewControllers().size(), 1u);
    // Back online, the same tap pushes a second page onto the stack, and still no take is sent.
    setNetwork(2);
    ASSERT_TRUE(take(*vc, 0).ok);
    settle();
    EXPECT_EQ(vc->navigationController()->viewControllers().size(), 2u);
    EXPECT_TRUE(sent(ShopCouponsViewController::kTakePath).empty());
}

TEST_F(ShopCouponsTest, AnAnswerWithoutTheCopyShowsNothing) {
    loginAs("A0001");
    // The request succeeds but its body is an empty object, so success must not be reported on the
    // strength of the request alone.
    answer(ShopCouponsViewController::kTakePath, Json::object());
    auto vc = open();
    ASSERT_TRUE(take(*vc, 0).ok);
    settle();
    EXPECT_FALSE(shows("優惠券領取成功"));
}

}  // namespace
