/*
 * Looks at requests from the side of the screen that sends them: which handler gets the answer,
 * what overlay shows meanwhile, and what happens when the screen or the network is gone. busy()
 * and needsNetwork() prepare the request, send() names the screen and its handler, and orElse() on
 * the returned reply takes the failures. Answers arrive during settle(), so what a test reads
 * before that call is the waiting state.
 */
#include <gtest/gtest.h>

#include "core/ServerRequest.h"
#include "platform/net/HttpError.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/placeholders/NoNetworkView.h"
#include "ui/placeholders/OfflineCover.h"

using namespace hv;

namespace {

// A screen that asks as screens do and keeps what reached it.
class AskingScreen : public ViewController {
public:
    std::vector<Json> answers;
    std::vector<int> failures;
    void arrived(const Json& answer) { answers.push_back(answer); }
    void failed(const HttpError& error) { failures.push_back(error.status()); }
};

struct ScreenRequestTest : test::AppFixture {
    ScreenRequestTest() : AppFixture(std::span<const AppModule>{}) {
        screen = std::make_shared<AskingScreen>();
        show(screen);
    }
    std::shared_ptr<AskingScreen> screen;
};

TEST_F(ScreenRequestTest, TheAnswerReachesTheMemberUnderOneOverlayForRequestsSideBySide) {
    answer("au/a.action", Json{{"n", 1}});
    answer("au/b.action", Json{{"n", 2}});
    ServerRequest::post("au/a.action").busy("加載中，請稍候。。。").send(screen.get(), &AskingScreen::arrived);
    ServerRequest::post("au/b.action").busy("加載中，請稍候。。。").send(screen.get(), &AskingScreen::arrived);
    // Both requests are still under way, yet their common text shows once.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"加載中，請稍候。。。"});
    settle();
    EXPECT_EQ(screen->answers.size(), 2u);
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(ScreenRequestTest, NothingRunsOnceTheScreenIsGoneAndItsOverlayStillHides) {
    answer("au/a.action", Json{{"n", 1}});
    auto gone = std::make_shared<AskingScreen>();
    bool ran = false;
    ServerRequest::post("au/a.action").busy("查詢中").send(gone.get(), [&ran](const Json&) { ran = true; });
    // The only owner lets go while the request is under way; the request must not keep the screen
    // alive by itself.
    gone.reset();
    settle();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(ScreenRequestTest, AFailureGoesToOrElseOrElseToTheCommonMessage) {
    server().answer("POST", "/vlhb/au/f.action", 500, "whatever");
    // orElse() is attached to a request already sent, which works because the failure is not
    // delivered before settle().
    ServerRequest::post("au/f.action").busy("查詢中").send(screen.get(), &AskingScreen::arrived).orElse(&AskingScreen::failed);
    settle();
    EXPECT_EQ(screen->failures, std::vector<int>{500});
    EXPECT_TRUE(overlayTexts().empty());

    // The fake server gives the same 500 again, this time to a request without a failure handler.
    ServerRequest::post("au/f.action").send(screen.get(), &AskingScreen::arrived);
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
    EXPECT_TRUE(screen->answers.empty());
}

TEST_F(ScreenRequestTest, WithoutANetworkNothingIsSentAndThePersonIsTold) {
    answer("au/a.action", Json::object());
    setNetwork(0);
    // The network is looked at before anything starts, so the busy text does not show and the
    // reply reports itself as not sent.
    auto reply = ServerRequest::post("au/a.action").needsNetwork().busy("查詢中").send(screen.get(), &AskingScreen::arrived);
    EXPECT_FALSE(reply.sent());
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力"});

    // A cover lies over the screen once, however often it is asked, and goes with the network.
    OfflineCover cover(screen->view(), [] {});
    ServerRequest::post("au/a.action").needsNetwork(cover).send(screen.get(), &AskingScreen::arrived);
    ServerRequest::post("au/a.action").needsNetwork(cover).send(screen.get(), &AskingScreen::arrived);
    EXPECT_TRUE(cover.isShown());
    EXPECT_EQ(cover.view()->superview(), screen->view().get());
    settle();
    EXPECT_TRUE(sent("au/a.action").empty());

    setNetwork(2);
    // The same cover is passed again: a request that finds the network takes it off and goes out.
    EXPECT_TRUE(ServerRequest::post("au/a.action").needsNetwork(cover).send(screen.get(), &AskingScreen::arrived).sent());
    EXPECT_FALSE(cover.isShown());
    settle();
    EXPECT_EQ(screen->answers.size(), 1u);
}

}  // namespace
