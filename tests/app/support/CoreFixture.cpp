/*
 * Sets up and tears down the process-wide state that app code depends on, and scripts the fake
 * campus server. The constructor points the configuration at the server and resets the shared
 * objects; the destructor resets most of them again, so that one test does not leak into the next.
 * Between the two, a test registers answers, signs a user in or changes the network, and uses
 * settle to let requests finish before it looks at what was sent.
 */
#include "tests/app/support/CoreFixture.h"

#include <algorithm>
#include <cstdlib>

#include "app/core/AppConfig.h"
#include "app/core/AppDelegate.h"
#include "app/core/AppServices.h"
#include "app/core/records/TableColumnDesc.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"

namespace hv::test {

namespace {

// A paging parameter as the request carried it (JSON number or text, form or query).
long long pagingValue(const RecordedRequest& request, const char* name, long long fallback) {
    // The JSON body is tried first, then the form, then the query. A JSON body without the name
    // does not end the search, so a value in the query still counts.
    std::string text;
    if (auto json = request.json(); json && json->is_object() && json->contains(name)) {
        text = hv::jsonAsText((*json)[name]);
    } else if (auto it = request.form.find(name); it != request.form.end()) {
        text = it->second;
    } else if (auto q = request.query.find(name); q != request.query.end()) {
        text = q->second;
    }
    // std::stoll throws on text that does not start with a number and on one out of range; both
    // give the fallback, as does an absent parameter.
    try {
        return text.empty() ? fallback : std::stoll(text);
    } catch (...) {
        return fallback;
    }
}

}  // namespace

// The members are built before this body runs, so the temporary home, the manual clock and the
// server already exist when the shared objects are reset.
CoreFixture::CoreFixture() : codeTables_(std::make_shared<std::map<std::string, hv::Json>>()) {
    RunLoop::main().reset();
    RunLoop::main().adoptCurrentThread();
    std::string base = server_.baseUrl();
    if (!base.empty() && base.back() == '/') base.pop_back();
    // Both environment changes must come before the reload, or the configuration would be built
    // from the old values. Clearing the second variable keeps a setting from the developer's shell
    // out of the tests.
    setenv("HV_SERVER", base.c_str(), 1);
    unsetenv("HV_PRODUCTION_HOST");
    AppConfig::reload();
    UserDefaults::resetStandardForTesting();
    Application::shared().resetForTesting();
    AppDelegate::resetForTesting();
    AppServices::shared() = AppServices{};
    Storyboard::clearForTesting();
    Reachability::overrideStatus(2);
    // Screens read the delegate's addresses even when no launch ran.
    auto& app = AppDelegate::shared();
    app.configureAddresses();
    app.netWorkStatus = 2;
}

// The body runs before the members are destroyed, so the server and the temporary home are still
// there during this clean-up.
CoreFixture::~CoreFixture() {
    Reachability::overrideStatus(std::nullopt);
    Application::shared().resetForTesting();
    AppDelegate::resetForTesting();
    // Requests a test left running must not answer into the next one.
    HttpClient::shared().cancelAll();
    RunLoop::main().reset();
    // The next test's home is another folder: no defaults instance may outlive this one's.
    UserDefaults::resetStandardForTesting();
}

void CoreFixture::answer(const std::string& path, const hv::Json& body, int status, const std::string& method) {
    server_.answer(method, "/vlhb/" + path, status, body.dump());
}

std::vector<RecordedRequest> CoreFixture::sent(const std::string& path) const {
    return server_.requests("/vlhb/" + path);
}

void CoreFixture::answerPaged(const std::string& path, const std::string& listKey, std::vector<hv::Json> rows,
                              const std::string& method) {
    // `rows` is this function's own copy, so the caller's rows stay unchanged. The total is
    // written before the rows move into the handler.
    for (auto& row : rows) row["totalCount"] = static_cast<long long>(rows.size());
    server_.answer(method, "/vlhb/" + path, [rows = std::move(rows), listKey](const RecordedRequest& request) {
        // Pages count from 1, and zero or less is raised to 1. With 25 rows, page 3 of size 10
        // starts at index 20 and yields five rows; page 4 starts at 30, so the loop never runs and
        // the slice is an empty array.
        const long long page = std::max(1LL, pagingValue(request, "page", 1));
        const long long size = std::max(1LL, pagingValue(request, "pageSize", 10));
        hv::Json slice = hv::Json::array();
        const auto first = static_cast<std::size_t>((page - 1) * size);
        for (std::size_t i = first; i < rows.size() && i < first + static_cast<std::size_t>(size); ++i)
            slice.push_back(rows[i]);
        hv::Json body = listKey.empty() ? slice : hv::Json{{listKey, slice}};
        FakeResponse response;
        response.body = body.dump();
        return response;
    });
}

void CoreFixture::answerCodeTable(const std::string& tableName, const std::string& columnName,
                                  std::vector<std::pair<std::string, std::string>> entries) {
    hv::Json types = hv::Json::array();
    // The newline in the key keeps pairs such as "ab" with "c" and "a" with "bc" apart. Adding the
    // same table and column again replaces the earlier entries.
    for (auto& [value, desc] : entries)
        types.push_back({{"tableName", tableName}, {"columnName", columnName}, {"columnValue", value}, {"valueDesc", desc}});
    (*codeTables_)[tableName + "\n" + columnName] = std::move(types);
    // Each call registers the handler anew, but every handler shares the one map, so tables added
    // earlier keep being answered. The captured shared_ptr keeps the map alive as long as the
    // handler.
    server_.answer("POST", std::string("/vlhb/") + TableColumnDesc::kQueryPath,
                   [tables = codeTables_](const RecordedRequest& request) {
                       auto json = request.json().value_or(hv::Json::object());
                       const std::string key = hv::jsonText(json, "tableName") + "\n" + hv::jsonText(json, "columnName");
                       auto it = tables->find(key);
                       FakeResponse response;
                       response.body = hv::Json{{"types", it == tables->end() ? hv::Json::array() : it->second}}.dump();
                       return response;
                   });
}

void CoreFixture::loginAs(const std::string& userNo, const std::string& token, const hv::Json& extraUserFields) {
    auto& app = AppDelegate::shared();
    UserDefaults::standard().setString("inNetToken", token);
    hv::Json info = extraUserFields;
    // Set after the extra fields are copied, so `userNo` wins over one that they carry.
    info["userNo"] = userNo;
    app.storeLoggedInUser(info, "0");
    UserDefaults::standard().synchronize();
}

// The state is held in two places, the reachability override and the delegate's own copy, and they
// must agree. Running the loop lets work queued by the change finish before the test goes on.
void CoreFixture::setNetwork(int status) {
    Reachability::overrideStatus(status);
    AppDelegate::shared().netWorkStatus = status;
    RunLoop::main().runUntilIdle();
}

void CoreFixture::settle() { driver_.settle(); }

}  // namespace hv::test
