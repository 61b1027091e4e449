/*
 * Covers helpers that screens lean on: callbacks tied to their owner's life, requests sent for a
 * screen, the network check and the fetching of the public key. The last tests turn to the
 * fixture's own fake answers for paged lists and code tables. Background requests deliver their
 * answers in settle(), while the blocking calls return the result directly. Overlays outlast a
 * single case, so the loops that compare them clear them before each row.
 */
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/NetworkCheck.h"
#include "core/PublicKeyService.h"
#include "core/ServerRequest.h"
#include "core/records/TableColumnDesc.h"
#include "platform/core/Guarded.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

struct SharedBlocksTest : test::AppFixture {
    SharedBlocksTest() : AppFixture(std::span<const AppModule>{}) {}
    void SetUp() override { window = show(std::make_shared<ViewController>()); }
    std::shared_ptr<Window> window;
};

struct Counter : ViewController {
    int calls = 0;
};

TEST(Guarded, RunsWhileTheOwnerLivesAndNeverAfter) {
    auto owner = std::make_shared<Counter>();
    // The lambda holds a bare pointer, which works because guarded() runs it only while the owner
    // lives. The callback must not own the screen itself, or the reset below would free nothing
    // and gone would not expire.
    std::function<void(int)> callback = guarded(owner.get(), [o = owner.get()](int n) { o->calls += n; });
    callback(2);
    EXPECT_EQ(owner->calls, 2);
    std::weak_ptr<Counter> gone = owner;
    owner.reset();
    callback(5);  // the owner is freed: nothing runs, nothing is touched
    EXPECT_TRUE(gone.expired());
    auto held = std::make_shared<Counter>();
    EXPECT_EQ(sharedFrom(held.get()), held);
}

TEST_F(SharedBlocksTest, AnOwnedSendCallsBackOnlyWhileItsScreenLivesAndShowsFailuresForIt) {
    struct Case {
        const char* name;
        int status;
        bool ownerLeaves;
        bool succeeded;
        std::vector<std::string> overlays;
    };
    for (const auto& c : std::vector<Case>{
             {"answer for a live screen", 200, false, true, {}},
             {"failure with no handler: the failure handler's message", 500, false, false, {"未知異常！"}},
             {"screen gone before the answer", 200, true, false, {}},
             {"screen gone before a failure", 500, true, false, {}},
         }) {
        SCOPED_TRACE(c.name);
        // The comparison below is exact, so a message left by the row before would count against
        // this one.
        ProgressOverlay::hideAllHUDsForView(nullptr, false);
        answer("nau/ping.action", {{"ok", 1}}, c.status);
        auto owner = std::make_shared<Counter>();
        bool succeeded = false;
        ServerRequest::post("nau/ping.action").send(owner.get(), [&succeeded](const Json&) { succeeded = true; });
        // Frees the screen after sending and before settle(), while the answer is still on its
        // way.
        if (c.ownerLeaves) owner.reset();
        settle();
        EXPECT_EQ(succeeded, c.succeeded);
        EXPECT_EQ(overlayTexts(), c.overlays);
    }
}

TEST_F(SharedBlocksTest, AnOwnedSendHandsFailuresToItsOwnHandlerWhenGiven) {
    answer("nau/ping.action", Json::object(), 500);
    auto owner = std::make_shared<Counter>();
    int status = 0;
    // The handler would note -1 for a failure without a response; 500 shows that the response came
    // along with the error.
    ServerRequest::post("nau/ping.action")
        .send(owner.get(), [](const Json&) {})
        .orElse([&status](const HttpError& e) { status = e.response ? e.response->status : -1; });
    settle();
    EXPECT_EQ(status, 500);
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(SharedBlocksTest, TheNetworkCheckTellsTheUserOnlyWhenThereIsNoNetwork) {
    struct Case { int status; bool reachable; };
    for (auto c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.status);
        ProgressOverlay::hideAllHUDsForView(nullptr, false);
        setNetwork(c.status);
        // isReachable() does more than answer: when it returns false it has also put up the
        // message, which the next line reads.
        EXPECT_EQ(NetworkCheck::isReachable(), c.reachable);
        EXPECT_EQ(overlayTexts(), c.reachable ? std::vector<std::string>{} : std::vector<std::string>{"網絡不給力"});
    }
    ProgressOverlay::hideAllHUDsForView(nullptr, false);
    setNetwork(0);
    EXPECT_FALSE(NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力！"});
}

TEST_F(SharedBlocksTest, ThePublicKeyIsWaitedForOrFetchedForAScreen) {
    answer(PublicKeyService::kPath, {{"pk", "KEY"}});
    EXPECT_EQ(PublicKeyService::fetchNow(), "KEY");
    auto owner = std::make_shared<Counter>();
    std::string received;
    // Unlike fetchNow(), which waits and returns the key, fetch() hands it to the callback, here
    // during settle().
    PublicKeyService::fetch(*owner, [&received](const std::string& key) { received = key; });
    settle();
    EXPECT_EQ(received, "KEY");

    // No key: nothing to use, and a failed background fetch says so.
    answer(PublicKeyService::kPath, {{"pk", ""}});
    EXPECT_EQ(PublicKeyService::fetchNow(), std::nullopt);
    answer(PublicKeyService::kPath, Json::object(), 500);
    EXPECT_EQ(PublicKeyService::fetchNow(), std::nullopt);
    // Cleared so that the key from the first fetch cannot pass for a result of the failed one.
    received.clear();
    PublicKeyService::fetch(*owner, [&received](const std::string& key) { received = key; });
    settle();
    EXPECT_EQ(received, "");
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"獲取公鑰失敗，請聯繫管理員！"});
}

// The fake server's helpers for later screens: paged lists and code tables.
TEST_F(SharedBlocksTest, PagedAnswersSliceByPageAndCarryTheTotal) {
    std::vector<Json> rows;
    for (int i = 1; i <= 23; ++i) rows.push_back({{"id", i}});
    answerPaged("hr/list.action", "rows", rows);
    // ids holds just the first and the last id expected on the page, and is empty for a page past
    // the end.
    struct Case { Json params; std::vector<int> ids; };
    // With 23 rows in pages of ten, page 3 skips 20 rows and holds 21 to 23, and page 4 has none.
    // Page and size may come as text or as numbers; without them the first ten rows are given.
    for (const auto& c : std::vector<Case>{{{{"page", "1"}, {"pageSize", "10"}}, {1, 10}},
                                           {{{"page", 3}, {"pageSize", 10}}, {21, 23}},
                                           {{{"page", "4"}, {"pageSize", "10"}}, {}},
                                           {Json::object(), {1, 10}}}) {
        SCOPED_TRACE(c.params.dump());
        auto result = ServerRequest::post("hr/list.action").params(c.params).sendSync();
        ASSERT_TRUE(result.ok());
        auto list = (*result.json)["rows"];
        if (c.ids.empty()) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        EXPECT_EQ(list.front()["id"], c.ids[0]);
        EXPECT_EQ(list.back()["id"], c.ids[1]);
        // The total is read from a row of the list, not from beside it.
        EXPECT_EQ(list.front()["totalCount"], 23);
    }
}

TEST_F(SharedBlocksTest, CodeTablesAnswerByTableAndColumn) {
    answerCodeTable("T_LEAVE", "LEAVE_TYPE", {{"1", "年假"}, {"2", "病假"}});
    answerCodeTable("T_LEAVE", "STATUS", {{"A", "待審"}});
    // A failed request and an empty table both come back as an empty list.
    auto ask = [](const char* table, const char* column) {
        auto result = ServerRequest::post(TableColumnDesc::kQueryPath)
                          .params({{"tableName", table}, {"columnName", column}})
                          .sendSync();
        return result.ok() ? TableColumnDesc::entriesOf(*result.json) : std::vector<TableColumnDesc>{};
    };
    auto types = ask("T_LEAVE", "LEAVE_TYPE");
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1].columnValue, "2");
    EXPECT_EQ(types[1].valueDesc, "病假");
    // The same table with another column gives other entries, so both names pick the answer. at(0)
    // throws on an empty list instead of reading past it.
    EXPECT_EQ(ask("T_LEAVE", "STATUS").at(0).valueDesc, "待審");
    EXPECT_TRUE(ask("T_OTHER", "X").empty());
}

}  // namespace
