#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/DataFolder.h"
#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with its own data folder: messages and comments as shipped.
struct MessageRoutesTest : ::testing::Test {
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    MessageRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    Json post(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}, {"token", token}};
        auto res = client->Post(("/vlhb/" + path).c_str(), headers, body.dump(), "application/json");
        if (!res || res->status != 200) return nullptr;
        auto parsed = parseJson(res->body);
        return parsed ? *parsed : Json(nullptr);
    }
    long long unread(const std::string& token, const std::string& key) {
        return jsonInt(post("au/personalsetupservice_queryUnreadedTypeMessageCount.action", token)["typeMessageCount"], key);
    }
};

TEST_F(MessageRoutesTest, EachEmployeeReadsAndDeletesOnlyTheirOwnCopy) {
    const std::string a = sandbox->issueSession("A0001"), b = sandbox->issueSession("A0002");
    const long long before = unread(a, "A");
    ASSERT_GE(before, 1);
    Json list = post("au/personalsetupservice_queryUserMessageByType.action", a, {{"messageType", "A"}, {"isPubNotice", "N"}});
    ASSERT_TRUE(list["message"].is_array());
    long long unreadId = 0;
    for (Json& m : list["message"])
        if (m["isReaded"] == "N") unreadId = m["userMessageId"].get<long long>();
    ASSERT_NE(unreadId, 0);

    // A public road does not reach a personal message.
    EXPECT_TRUE(post("au/personalsetupservice_updatePubUserMessageReaded.action", a, {{"userMessageId", unreadId}}).is_null());
    EXPECT_FALSE(post("au/personalsetupservice_updateUserMessage.action", a, {{"userMessageId", unreadId}}).is_null());
    EXPECT_EQ(unread(a, "A"), before - 1);
    EXPECT_EQ(unread(b, "A"), before);

    const auto count = list["message"].size();
    post("au/personalsetupservice_deleteUserMessage.action", a, {{"userMessageIds", {unreadId}}});
    EXPECT_EQ(post("au/personalsetupservice_queryUserMessageByType.action", a, {{"messageType", "A"}, {"isPubNotice", "N"}})["message"].size(),
              count - 1);
    EXPECT_EQ(post("au/personalsetupservice_queryUserMessageByType.action", b, {{"messageType", "A"}, {"isPubNotice", "N"}})["message"].size(),
              count);
}

TEST_F(MessageRoutesTest, OwnCommentsAreTheTokensWhateverTheBodySays) {
    const std::string a = sandbox->issueSession("A0001");
    Json answer = post("au/announcementMsg_queryMessageByUserNo.action", a, {{"userNo", "F2001"}, {"page", 1}, {"pageSize", 10}});
    ASSERT_TRUE(answer["list"].is_array());
    ASSERT_FALSE(answer["list"].empty());
    for (Json& c : answer["list"]) EXPECT_EQ(c["userNo"], "A0001");
    EXPECT_EQ(jsonInt(answer, "total"), static_cast<long long>(answer["list"].size()));
}

}  // namespace
