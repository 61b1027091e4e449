/*
 * Reaches the personal card page by the same taps a user makes and checks it with and without a
 * vCard from the server. Each test sets the card's answer first and then calls open, which logs
 * in, shows the Mine page, taps the row and keeps the resulting controller. That order matters,
 * because settling inside open already lets the card's query run. The checks then compare the
 * request sent, the code drawn and the labels.
 */
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/records/User.h"
#include "frame/mine/MineWelcomeTableViewController.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "profile/card/PersonalCardViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/codes/QrCode.h"
#include "ui/codes/QrCodeView.h"

namespace hv::test {
namespace {

const char* kCard = "au/queryUserVcardInfo.action";
// The lines end in CRLF, as the vCard format asks, and the name is not ASCII, so a change of line
// ends or encoding on the way would give a different code.
const std::string kVcard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:王;小明\r\nFN:王小明\r\nTEL;TYPE=CELL:13812345678\r\n"
    "EMAIL:a0001@campus.example\r\nORG:資訊處\r\nEND:VCARD\r\n";

// The card as a person reaches it: logged in, on the Mine page, "我的名片" tapped.
class PersonalCardTest : public AppFixture {
protected:
    void SetUp() override {
        answer("au/personalsetupservice_queryUnreadedTypeMessageCount.action", Json{{"typeMessageCount", Json::object()}});
        // A head image the server cannot give: the placeholder has to stay.
        answer("resources/download/portrait/A0001.png", Json{{"errormessage", "not found"}}, 404, "GET");
    }
    // A failed ASSERT in here returns from this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null card.
    void open() {
        loginAs("A0001", "test-token",
                Json{{"userName", "王小明"}, {"empSex", "1"}, {"portraitPath", "portrait/A0001.png"}});
        mine = std::dynamic_pointer_cast<MineWelcomeTableViewController>(
            Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("mineWelcome"));
        ASSERT_TRUE(mine);
        window = show(mine);
        // Pending work has to finish before the tap, so that the row is on screen to be found.
        settle();
        ASSERT_TRUE(driver().tap("我的名片").ok) << driver().screen();
        settle();
        // Taken from the top of the navigation stack: if the tap led to another page, the cast
        // gives null and the next check stops the test.
        card = std::dynamic_pointer_cast<PersonalCardViewController>(mine->navigationController()->topViewController());
        ASSERT_TRUE(card);
    }
    bool screenShows(const std::string& text) { return driver().screen().find(text) != std::string::npos; }

    std::shared_ptr<MineWelcomeTableViewController> mine;
    std::shared_ptr<PersonalCardViewController> card;
    std::shared_ptr<Window> window;
};

TEST_F(PersonalCardTest, ShowsTheHandedOverEmployeeAndTheServersVcardAsAScannableCode) {
    answer(kCard, Json{{"message", kVcard}}, 200, "GET");
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(screenShows("A0001"));
    EXPECT_TRUE(screenShows("王小明"));
    ASSERT_TRUE(card->headImageView()->image());
    EXPECT_EQ(card->headImageView()->image()->name(), "man.png");
    // Half the width as radius turns a square picture into a circle.
    EXPECT_EQ(card->headImageView()->cornerRadius(), card->headImageView()->frame().size.width / 2);

    auto asked = sent(kCard);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "GET");
    // The request carries no employee number; what it does carry is the token given at login,
    // checked next.
    EXPECT_TRUE(asked[0].query.empty());
    EXPECT_EQ(asked[0].header("token"), "test-token");
    EXPECT_EQ(asked[0].header("x-requested-with"), "XMLHttpRequest");

    // The text goes to the encoder as it came, Chinese name in UTF-8 bytes.
    const auto& shown = card->qrVcardImageView()->code();
    // The same encoder makes the expected code, so this proves which text was handed over and not
    // that the encoder itself is right.
    auto expected = QrCode::encode(kVcard);
    // Either side may hold no code, so both are checked before they are dereferenced below.
    ASSERT_TRUE(shown && expected);
    // Equal widths keep every x and y of the loop valid for both codes.
    ASSERT_EQ(shown->width(), expected->width());
    for (int y = 0; y < expected->width(); ++y)
        for (int x = 0; x < expected->width(); ++x) ASSERT_EQ(shown->dark(x, y), expected->dark(x, y)) << x << "," << y;
    EXPECT_EQ(card->qrVcardImageView()->image()->size(), (Size{200, 200}));
    EXPECT_FALSE(card->qrVcardImageView()->describeContent().empty());

    // Built once: coming back to it asks nothing again.
    card->viewWillAppear(false);
    settle();
    // The count still includes the first request, so 1 means that the second appearance sent none.
    EXPECT_EQ(sent(kCard).size(), 1u);
}

TEST_F(PersonalCardTest, WithoutAVcardTheCodeStaysEmptyAndTheEmployeeStillShows) {
    struct Case {
        const char* name;
        Json body;
        int status;
        bool loggedOut;
        // Null when the case expects no particular message; the overlay check is then skipped.
        const char* overlay;
    };
    const Case cases[] = {
        {"no message", Json::object(), 200, false, nullptr},
        {"empty message", Json{{"message", ""}}, 200, false, nullptr},
        {"refused", Json{{"errormessage", "查詢失敗"}}, 552, false, "查詢失敗"},
        // An ended session logs out and says so, but the card stays on top.
        {"session ended", Json{{"errormessage", "登錄已過期，請重新登錄！"}}, 550, true, "登錄已過期，請重新登錄！"},
    };
    // Every case goes through the whole path again, login included, so the case that ends logged
    // out would not spoil one added after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer(kCard, c.body, c.status, "GET");
        ASSERT_NO_FATAL_FAILURE(open());
        // Code and image are checked separately, so neither may be left over or drawn from an
        // empty text.
        EXPECT_FALSE(card->qrVcardImageView()->code());
        EXPECT_FALSE(card->qrVcardImageView()->image());
        EXPECT_EQ(card->userNoLabel()->text(), "A0001");
        EXPECT_EQ(card->userNameLabel()->text(), "王小明");
        // Compared as the same object, so a rebuilt card page on top would fail as well.
        EXPECT_EQ(mine->navigationController()->topViewController(), card);
        EXPECT_EQ(AppDelegate::shared().isLogined(), !c.loggedOut);
        if (c.overlay) {
            auto texts = overlayTexts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.overlay), texts.end());
        }
        // Lets go of this case's window before the next one shows its own; the two controllers are
        // held until open replaces them.
        window.reset();
    }
}

}  // namespace
}  // namespace hv::test
