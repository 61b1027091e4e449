/*
 * Checks how code tables are fetched, shared and kept, using small screens that record what
 * reaches them. A table is known by its table and column names together; askers for the same pair
 * wait on one request, and a good answer is kept for later asks. A failure goes to those waiting
 * and is not kept. The number of requests sent is the measure throughout, read after settle() has
 * let the answers arrive.
 */
#include <gtest/gtest.h>

#include "core/CodeTables.h"
#include "platform/net/HttpError.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

constexpr const char* kTable = "HR_CERTIFICATE_APPLY_B";
constexpr const char* kColumn = "CERTIFICATE_TYPE";

struct CodeTablesTest : test::AppFixture {
    // An empty module list leaves the app's modules out, so the requests counted come from the
    // asks made here.
    CodeTablesTest() : AppFixture(std::span<const AppModule>{}) {}
    std::size_t asked() const { return sent(TableColumnDesc::kQueryPath).size(); }
};

using Deliveries = std::vector<std::vector<std::string>>;

// What one asker received: the texts of each delivery, and each failure's status.
struct Asker : ViewController {
    // One inner list for each delivery, so an empty table delivered and no delivery at all remain
    // distinct.
    Deliveries deliveries;
    std::vector<long> failures;
    void arrived(const CodeTables::Entries& entries) {
        std::vector<std::string> texts;
        for (const auto& e : entries) texts.push_back(e.columnValue + "=" + e.valueDesc);
        deliveries.push_back(std::move(texts));
    }
    void failed(const HttpError& error) { failures.push_back(error.status()); }
    // Passes the screen itself along with its member functions, which lets the tables skip a
    // screen that is gone by the time the answer comes.
    void ask(const char* column = kColumn) {
        CodeTables::shared().get(kTable, column, this, &Asker::arrived, &Asker::failed);
    }
};

TEST_F(CodeTablesTest, ScreensAskingTogetherShareOneRequestAndLaterAsksUseTheKeptTable) {
    answerCodeTable(kTable, kColumn, {{"1", "婚育證明"}, {"2", "在職證明"}});
    auto first = std::make_shared<Asker>(), second = std::make_shared<Asker>();
    first->ask();
    second->ask();
    settle();
    EXPECT_EQ(asked(), 1u);
    const std::vector<std::string> expected{"1=婚育證明", "2=在職證明"};
    EXPECT_EQ(first->deliveries, Deliveries{expected});
    EXPECT_EQ(second->deliveries, Deliveries{expected});

    // Kept for the run: a third screen is answered at once, with nothing sent.
    auto third = std::make_shared<Asker>();
    third->ask();
    // Checked before settle(): a kept table is delivered inside the call to get().
    EXPECT_EQ(third->deliveries, Deliveries{expected});
    settle();
    EXPECT_EQ(asked(), 1u);
    ASSERT_TRUE(CodeTables::shared().cached(kTable, kColumn));

    // Another column of the same table is another table.
    third->ask("CERTIFICATE_REASON");
    settle();
    EXPECT_EQ(asked(), 2u);
    // The other column has no entries, which arrives as an empty delivery and not as a failure.
    EXPECT_EQ(third->deliveries.back(), std::vector<std::string>{});
}

TEST_F(CodeTablesTest, AFailureReachesEveryWaiterAndTheNextAskSendsAgain) {
    answer(TableColumnDesc::kQueryPath, Json{{"message", "down"}}, 500);
    auto first = std::make_shared<Asker>(), second = std::make_shared<Asker>();
    first->ask();
    second->ask();
    settle();
    EXPECT_EQ(asked(), 1u);
    EXPECT_EQ(first->failures, std::vector<long>{500});
    EXPECT_EQ(second->failures, std::vector<long>{500});
    EXPECT_FALSE(CodeTables::shared().cached(kTable, kColumn));

    // Replaces the failing answer. The second ask can only succeed by sending again, because the
    // failure left nothing in the cache.
    answerCodeTable(kTable, kColumn, {{"1", "婚育證明"}});
    first->ask();
    settle();
    EXPECT_EQ(asked(), 2u);
    EXPECT_EQ(first->deliveries, (Deliveries{{"1=婚育證明"}}));
    // The second screen did not ask again, so the failure must have taken it off the waiting list.
    EXPECT_TRUE(second->deliveries.empty());
}

// A screen closed while its table was on the way hears nothing; the others still do,
// and a screen with no failure side of its own gets the common failure notice.
TEST_F(CodeTablesTest, OnlyWaitersStillAliveAreServed) {
    answerCodeTable(kTable, kColumn, {{"1", "婚育證明"}});
    auto stays = std::make_shared<Asker>();
    auto goes = std::make_shared<Asker>();
    std::weak_ptr<Asker> gone = goes;
    // The screen that goes away is the one that asked first and so started the request; its end
    // must not cancel the answer for the other.
    goes->ask();
    stays->ask();
    goes.reset();
    settle();
    // The waiting request must not keep a closed screen alive.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(stays->deliveries.size(), 1u);

    // Without this the kept table would answer the next ask and the failure would never happen.
    CodeTables::shared().reset();
    answer(TableColumnDesc::kQueryPath, Json{{"message", "down"}}, 500);
    auto plain = std::make_shared<Asker>();
    auto window = show(plain);
    CodeTables::shared().get(kTable, kColumn, plain.get(), &Asker::arrived);
    settle();
    EXPECT_TRUE(plain->deliveries.empty());
    EXPECT_FALSE(overlayTexts().empty());
}

}  // namespace
