#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Driver.h"
#include "tests/support/FakeServer.h"
#include "tests/support/TempHome.h"

namespace hv::test {

// The app without its screens: a fresh app home, a manual clock, a fake campus server
// that the configuration points at, the launch's address set-up, empty user defaults
// and the network up (Wi-Fi). Requests to "/vlhb/<path>" reach `server()`.
class CoreFixture : public ::testing::Test {
protected:
    CoreFixture();
    ~CoreFixture() override;

    FakeServer& server() { return server_; }
    ManualClock& clock() { return clock_.clock(); }

    // Answers "/vlhb/<path>" with JSON (or any status and body).
    void answer(const std::string& path, const hv::Json& body, int status = 200, const std::string& method = "POST");
    // Requests the app sent to "/vlhb/<path>".
    std::vector<RecordedRequest> sent(const std::string& path) const;

    // Answers a paged list at "/vlhb/<path>" from `rows`: each request's "page" and
    // "pageSize" (JSON body, form or query; 1 and 10 when absent) pick the slice, and
    // every row carries "totalCount" = rows.size(). The slice stands under `listKey`,
    // or is the whole answer when `listKey` is empty.
    void answerPaged(const std::string& path, const std::string& listKey, std::vector<hv::Json> rows,
                     const std::string& method = "POST");
    // Adds a code table to the code-table look-up's answers: `entries` are
    // (columnValue, valueDesc) pairs in the order to show. A table not added answers
    // an empty "types".
    void answerCodeTable(const std::string& tableName, const std::string& columnName,
                         std::vector<std::pair<std::string, std::string>> entries);

    // A stored session: token under "inNetToken", the user under "userInfo", logged in.
    void loginAs(const std::string& userNo, const std::string& token = "test-token",
                 const hv::Json& extraUserFields = hv::Json::object());
    // Forces the network state that the app sees (0, 1 or 2).
    void setNetwork(int status);

    Driver& driver() { return driver_; }
    // Runs the loop until the requests in flight are answered.
    void settle();

private:
    TempHome home_;
    ManualClockScope clock_;
    FakeServer server_;
    Driver driver_;
    std::shared_ptr<std::map<std::string, hv::Json>> codeTables_;
};

}  // namespace hv::test
