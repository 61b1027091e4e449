#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/DataFolder.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with its own data folder: messages and comments as shipped.
struct MessageRoutesTest : ::testing::Test {
    // Members are destroyed in reverse order: the client goes before the server it talks to, and
    // the home outlives both.
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    MessageRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        // EXPECT, because ASSERT returns from the function and GoogleTest does not allow that in a
        // constructor.
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    // Returns null for a missing answer, a status other than 200 or a body that does not parse, so
    // is_null() tells a refusal but not its reason. The status is lost here; a test that needs it
    // has to call the client itself.
    Json post(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}, {"token", token}};
        auto res = client->Post(("/vlhb/" + path).c_str(), headers, body.dump(), "application/json");
        if (!test::answeredElseFail(res, "POST /vlhb/" + path) || res->status != 200) return nullptr;
        auto parsed = parseJson(res->body);
        return parsed ? *parsed : Json(nullptr);
    }
    long long unread(const std::string& token, const std::string& key) {
        return jsonInt(post("au/personalsetupservice_queryUnreadedTypeMessageCount.action", token)["typeMessageCount"], key);
    }
};

// Marks and then deletes one message as A0001, comparing A0002's unread count and list size with
// those taken at the start. The mark has to come first: a deleted message could no longer show the
// unread count falling by one.
TEST_F(MessageRoutesTest, EachEmployeeReadsAndDeletesOnlyTheirOwnCopy) {
    const std::string a = sandbox->issueSession("A0001"), b = sandbox->issueSession("A0002");
    const long long before = unread(a, "A"), othersBefore = unread(b, "A");
    ASSERT_GE(before, 1);
    Json list = post("au/personalsetupservice_queryUserMessageByType.action", a, {{"messageType", "A"}, {"isPubNotice", "N"}});
    const auto othersCount =
        post("au/personalsetupservice_queryUserMessageByType.action", b, {{"messageType", "A"}, {"isPubNotice", "N"}})["message"].size();
    ASSERT_TRUE(list["message"].is_array());
    // Zero stands for "none found"; with several unread messages the last one listed is used.
    long long unreadId = 0;
    for (Json& m : list["message"])
        if (m["isReaded"] == "N") unreadId = m["userMessageId"].get<long long>();
    ASSERT_NE(unreadId, 0);

    // A public road does not reach a personal message.
    EXPECT_TRUE(post("au/personalsetupservice_updatePubUserMessageReaded.action", a, {{"userMessageId", unreadId}}).is_null());
    EXPECT_FALSE(post("au/personalsetupservice_updateUserMessage.action", a, {{"userMessageId", unreadId}}).is_null());
    EXPECT_EQ(unread(a, "A"), before - 1);
    EXPECT_EQ(unread(b, "A"), othersBefore);

    const auto count = list["message"].size();
    // The inner braces make a one-element array, the form this route takes even for a single id.
    // The answer is not looked at; the two list sizes below are the proof.
    post("au/personalsetupservice_deleteUserMessage.action", a, {{"userMessageIds", {unreadId}}});
    EXPECT_EQ(post("au/personalsetupservice_queryUserMessageByType.action", a, {{"messageType", "A"}, {"isPubNotice", "N"}})["message"].size(),
              count - 1);
    EXPECT_EQ(post("au/personalsetupservice_queryUserMessageByType.action", b, {{"messageType", "A"}, {"isPubNotice", "N"}})["message"].size(),
              othersCount);
}

// An id of a list is a whole number: a fraction or a word names no message, and the
// list is refused whole rather than acting on the message a cut-off id would name.
TEST_F(MessageRoutesTest, AListWithAnIdThatIsNoWholeNumberIsRefusedWhole) {
    const std::string a = sandbox->issueSession("A0001");
    // The lambda's return type drops the reference that operator[] gives, so callers get a copy
    // and not a view into the destroyed answer.
    auto messages = [&] {
        return post("au/personalsetupservice_queryUserMessageByType.action", a, {{"messageType", "A"}, {"isPubNotice", "N"}})["message"];
    };
    long long unreadId = 0;
    for (const Json& m : messages())
        if (m["isReaded"] == "N") unreadId = jsonInt(m, "userMessageId");
    ASSERT_NE(unreadId, 0);
    const std::size_t count = messages().size();
    const long long before = unread(a, "A");
    struct Case {
        const char* what;
        Json ids;
    };
    // Were the unread id 1001, these would send 1001.5, "1001.5", [1001, "all"] and [[1001]]. Each
    // holds the id of a real message, so a lenient reading would change the counts checked below.
    const Case cases[] = {
        {"a fraction", Json::array({double(unreadId) + 0.5})},
        {"a fraction's text", Json::array({std::to_string(unreadId) + ".5"})},
        {"a word beside the id", Json::array({unreadId, "all"})},
        {"a list in the list", Json::array({Json::array({unreadId})})},
    };
    for (const Case& c : cases) {
        for (const char* path : {"au/personalsetupservice_updateUserMessages.action", "au/personalsetupservice_deleteUserMessage.action"})
            EXPECT_TRUE(post(path, a, {{"userMessageIds", c.ids}}).is_null()) << c.what << " " << path;
        EXPECT_EQ(unread(a, "A"), before) << c.what;
        EXPECT_EQ(messages().size(), count) << c.what;
    }
    // Its digits name it.
    EXPECT_FALSE(post("au/personalsetupservice_updateUserMessages.action", a, {{"userMessageIds", {std::to_string(unreadId)}}}).is_null());
    // The drop also shows that the id used in the refused lists named a message that could still
    // be marked.
    EXPECT_EQ(unread(a, "A"), before - 1);
}

// A message is sent at its date: before it, no route lists, counts, marks or deletes it,
// and from it on every one does (A0001's unread attendance message 1001 of 2016-06-03 18:05).
TEST_F(MessageRoutesTest, AMessageDatedAfterTheClockIsNotThereUntilItsDateHasCome) {
    ManualClockScope scope;
    // A fatal failure inside a helper ends only the helper; this macro ends the test too, so it
    // never runs on with the wrong time.
    ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), "2016-06-03T18:04:00"));
    const std::string a = sandbox->issueSession("A0001");
    // A set of ids, so the two listings compare equal whatever order the rows come in.
    auto listed = [&] {
        std::set<long long> ids;
        Json answer = post("au/personalsetupservice_queryUserMessageByType.action", a,
                           {{"messageType", "A"}, {"isPubNotice", "N"}});
        for (const Json& m : answer["message"]) ids.insert(jsonInt(m, "userMessageId"));
        return ids;
    };
    const std::set<long long> before = listed();
    const long long unreadBefore = unread(a, "A");
    EXPECT_FALSE(before.count(1001));
    EXPECT_TRUE(before.count(1002));  // of 2016-06-01, read
    // Not there yet: neither marked nor deleted, one by one or in a list.
    EXPECT_TRUE(post("au/personalsetupservice_updateUserMessage.action", a, {{"userMessageId", 1001}}).is_null());
    // The answers of the two list routes are not checked, only their lack of effect: 1001 must
    // turn up below, still unread, once its date has come.
    post("au/personalsetupservice_updateUserMessages.action", a, {{"userMessageIds", {1001}}});
    post("au/personalsetupservice_deleteUserMessage.action", a, {{"userMessageIds", {1001}}});
    EXPECT_EQ(unread(a, "A"), unreadBefore);

    // Exactly the message's own minute, so the bound is inclusive.
    ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), "2016-06-03T18:05:00"));
    std::set<long long> after = listed();
    EXPECT_TRUE(after.count(1001)) << "its date has come";
    // With 1001 taken out, the rest must match the earlier listing: the minute that passed brought
    // in nothing else and lost nothing.
    after.erase(1001);
    EXPECT_EQ(after, before);
    EXPECT_EQ(unread(a, "A"), unreadBefore + 1) << "and it is still unread";
}

// The body names F2001 while the token is A0001's, so rows by anyone but A0001 would mean the
// route believed the body.
TEST_F(MessageRoutesTest, OwnCommentsAreTheTokensWhateverTheBodySays) {
    const std::string a = sandbox->issueSession("A0001");
    Json answer = post("au/announcementMsg_queryMessageByUserNo.action", a, {{"userNo", "F2001"}, {"page", 1}, {"pageSize", 10}});
    ASSERT_TRUE(answer["list"].is_array());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(answer["list"].empty());
    for (Json& c : answer["list"]) EXPECT_EQ(c["userNo"], "A0001");
    // Holds only while A0001's comments fit on the one page of 10 asked for; seeding more would
    // make the total exceed the rows.
    EXPECT_EQ(jsonInt(answer, "total"), static_cast<long long>(answer["list"].size()));
}

// A health message names its check by its day, and the check by date answers that
// check, for each employee: the message opens the check.
TEST_F(MessageRoutesTest, TheHealthMessageOpensTheCheckItNames) {
    for (const char* userNo : {"A0001", "A0002"}) {
        SCOPED_TRACE(userNo);
        const std::string token = sandbox->issueSession(userNo);
        const Json list = post("au/personalsetupservice_queryUserMessageByType.action", token,
                               {{"messageType", "D"}, {"isPubNotice", "N"}});
        const Json messages = list.value("message", Json::array());
        ASSERT_FALSE(messages.empty()) << list.dump();
        const std::string link = jsonText(messages[0], "messageLink");
        // The check's key is the link's second part; its day follows the key's first "-".
        const std::string key = link.substr(link.find('|') + 1);
        // A key "k-20160105-1" becomes "20160105-1" here and "20160105" on the next line. With no
        // "-" find gives npos, npos + 1 wraps to 0 and the whole key is kept.
        std::string day = key.substr(key.find('-') + 1);
        day = day.substr(0, day.find('-'));
        const Json check = post("au/employeeSearch_queryUserHealthByDeDate.action", token, {{"deDate", day}});
        const Json health = check.value("userHealth", Json::object());
        EXPECT_EQ(jsonText(health, "detype"), "年度體檢") << link;
        // Only the four-digit year is compared, here and in the subject, which for 2016 must
        // contain "2016年度".
        EXPECT_EQ(jsonText(check, "deDate").substr(0, 4), day.substr(0, 4));
        EXPECT_NE(jsonText(messages[0], "messageSubject").find(day.substr(0, 4) + "年度"), std::string::npos);
    }
}

}  // namespace
