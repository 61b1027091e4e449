/*
 * Follows a request from its address to what the person sees when it fails. The first tests cover
 * joining the address, choosing the paths that carry the login token, the headers and body that go
 * out, and which answers count as JSON. The later ones hand a failed request's HttpError to
 * ErrorMessage::showError() and look at the overlays, the session and the login screen. Both parts
 * share run(), which sends one request to the fake server and waits for its end, so the answer has
 * to be registered first.
 */
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

struct RequestRoadTest : test::AppFixture {
    // Only the modules under test.
    RequestRoadTest() : AppFixture(std::span<const AppModule>{}) {}

    // Sends one request and returns what came back.
    struct Outcome {
        std::optional<Json> json;
        std::optional<HttpError> error;
    };
    // The callbacks write into the local out, so settle() has to deliver the answer before the
    // function returns. Success fills json and failure fills error.
    Outcome run(const ServerRequest& request) {
        Outcome out;
        request.sendDetached([&](const Json& j) { out.json = j; }, [&](const HttpError& e) { out.error = e; });
        settle();
        return out;
    }
};

TEST(ServerRequestJoin, JoinsWithExactlyOneSlash) {
    struct Case { const char* base; const char* path; const char* url; };
    // A slash is added where both sides lack one and dropped where both have one; a port or a
    // deeper path changes nothing.
    for (auto c : {Case{"http://h/vlhb/", "au/queryUser.action", "http://h/vlhb/au/queryUser.action"},
                   Case{"http://h/vlhb", "au/queryUser.action", "http://h/vlhb/au/queryUser.action"},
                   Case{"http://h/vlhb/", "/au/queryUser.action", "http://h/vlhb/au/queryUser.action"},
                   Case{"https://h:8443/kvt/", "mobilejuri/x.action", "https://h:8443/kvt/mobilejuri/x.action"}})
        EXPECT_EQ(ServerRequest::joinUrl(c.base, c.path), c.url);
}

TEST(ServerRequestJoin, TokenGoesOnlyToTheGroupsThatNeedALogin) {
    for (auto path : {"au/queryUser.action", "hr/LeaveApply_queryLeavesByPage.action", "party/x.action",
                      "grouponAu/x.action", "workflow/x.action", "hvAffix/x.action", "mobilejuri/x.action",
                      "kvt/mobilejuri/x.action"})
        EXPECT_TRUE(ServerRequest::groupNeedsToken(path)) << path;
    // A group has to match as a whole and not as a prefix: auth/ begins with au and still gets no
    // token.
    for (auto path : {"nau/querySmsCode.action", "hr_nau/x.action", "grouponNau/x.action", "login/doLogin.action",
                      "auth/x.action"})
        EXPECT_FALSE(ServerRequest::groupNeedsToken(path)) << path;
}

TEST_F(RequestRoadTest, PostsJsonWithTheRoadsHeadersAndReadsTheAnswer) {
    UserDefaults::standard().setString("inNetToken", "tok");
    answer("hr/LeaveApply_queryLeavesByPage.action", {{"leaveApplyBList", Json::array({{{"id", 1}}})}});
    auto out = run(ServerRequest::post("hr/LeaveApply_queryLeavesByPage.action").params({{"page", 1}, {"pageSize", 10}}));
    ASSERT_TRUE(out.json) << (out.error ? out.error->description : "");
    EXPECT_EQ((*out.json)["leaveApplyBList"][0]["id"], 1);
    auto req = sent("hr/LeaveApply_queryLeavesByPage.action").at(0);
    EXPECT_EQ(req.header("x-requested-with"), "XMLHttpRequest");
    EXPECT_EQ(req.header("token"), "tok");
    EXPECT_EQ(req.body, R"({"page":1,"pageSize":10})");

    answer("nau/x.action", Json::object());
    // The token is still stored at this point; the path alone keeps it out of the request.
    run(ServerRequest::post("nau/x.action"));
    EXPECT_FALSE(sent("nau/x.action").at(0).header("token"));
}

TEST_F(RequestRoadTest, AcceptsTheFiveContentTypesAndNothingElse) {
    struct Case { const char* type; bool ok; };
    for (auto c : {Case{"application/json", true}, Case{"text/json", true}, Case{"text/javascript", true},
                   Case{"text/html; charset=UTF-8", true}, Case{"text/plain", true}, Case{"application/xml", false},
                   Case{"image/png", false}}) {
        // This form can set the content type, but it wants the whole path on the server, with
        // /vlhb/ in front.
        server().answer("POST", "/vlhb/nau/t.action", 200, R"({"a":1})", c.type);
        auto out = run(ServerRequest::post("nau/t.action"));
        EXPECT_EQ(out.json.has_value(), c.ok) << c.type;
        if (!c.ok) {
            ASSERT_TRUE(out.error);
            EXPECT_EQ(out.error->status(), 200);  // the failure still carries the response
        }
    }
    // An accepted type is not enough: the body must also parse as JSON.
    server().answer("POST", "/vlhb/nau/t.action", 200, "not json", "text/html");
    EXPECT_TRUE(run(ServerRequest::post("nau/t.action")).error);
}

struct ErrorMessageTest : RequestRoadTest {
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<ViewController> loginScreen;

    // The factory runs when the storyboard is asked for the login screen, so a null loginScreen
    // later means that nothing asked for it.
    void SetUp() override {
        Storyboard::registerController("Mine", "Login", [this] {
            loginScreen = std::make_shared<ViewController>();
            return loginScreen;
        });
        show(screen);
        loginAs("A1001", "tok");
    }
    // Status 0 stands for a connection closed without an answer. A failed ASSERT leaves only this
    // function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void fail(int status, const std::string& body, bool isLogin) {
        if (status) server().answer("POST", "/vlhb/au/f.action", status, body);
        else server().closeConnection("POST", "/vlhb/au/f.action");
        auto out = run(ServerRequest::post("au/f.action"));
        ASSERT_TRUE(out.error);
        ErrorMessage::showError(*out.error, isLogin, screen.get());
        RunLoop::main().runUntilIdle();
    }
    // True only while the app's flag, the stored user and the stored token are all there; a single
    // missing one makes it false.
    bool loggedIn() { return AppDelegate::shared().isLogined() && User::stored() &&
                             UserDefaults::standard().stringForKey("inNetToken"); }
};

TEST_F(ErrorMessageTest, EachFailureShowsItsMessageAndOnly550EndsTheSession) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::vector<std::string> shown;
        bool stillLoggedIn;
    };
    const std::string msg = R"({"errormessage":"登錄已過期"})";
    // 550, 551 and 552 show the server's own message, and 550 and 551 show nothing when the body
    // is empty. A 500 ignores its body and shows the common text.
    for (auto& c : std::vector<Case>{{"no answer", 0, "", {"服務器未響應！"}, true},
                                     {"550 with body", 550, msg, {"登錄已過期"}, false},
                                     {"550 without body", 550, "", {}, false},
                                     {"551 with body", 551, R"({"errormessage":"無權限"})", {"無權限"}, true},
                                     {"551 without body", 551, "", {}, true},
                                     {"552 with body", 552, R"({"errormessage":"數據錯誤"})", {"數據錯誤"}, true},
                                     {"500 whatever it says", 500, msg, {"未知異常！"}, true}}) {
        SCOPED_TRACE(c.name);
        // A 550 row ends the session, so each row starts from a new login.
        loginAs("A1001", "tok");
        ASSERT_NO_FATAL_FAILURE(fail(c.status, c.body, false));
        EXPECT_EQ(overlayTexts(), c.shown);
        EXPECT_EQ(loggedIn(), c.stillLoggedIn);
        EXPECT_EQ(AppDelegate::shared().userNo, "A1001");  // 550 keeps the number
        clock().advance(Seconds(5));                       // the messages hide themselves
        EXPECT_TRUE(overlayTexts().empty());
    }
}

TEST_F(ErrorMessageTest, Status550PushesTheLoginScreenOnlyWhenAsked) {
    ASSERT_NO_FATAL_FAILURE(fail(550, "", false));
    EXPECT_FALSE(loginScreen);
    loginAs("A1001", "tok");
    ASSERT_NO_FATAL_FAILURE(fail(550, "", true));
    ASSERT_TRUE(loginScreen);
    EXPECT_EQ(screen->navigationController()->topViewController(), loginScreen);
}

TEST_F(ErrorMessageTest, NoPushFromAScreenWithoutNavigation) {
    auto bare = std::make_shared<ViewController>();
    server().answer("POST", "/vlhb/au/f.action", 550, "");
    auto out = run(ServerRequest::post("au/f.action"));
    // Without a navigation controller the login screen has nowhere to go and is not even created,
    // yet the session ends as usual.
    ErrorMessage::showError(*out.error, true, bare.get());
    EXPECT_FALSE(loginScreen);
    EXPECT_FALSE(AppDelegate::shared().isLogined());
}

}  // namespace
