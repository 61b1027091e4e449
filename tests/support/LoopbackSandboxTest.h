#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"
#include "tests/support/ClientErrors.h"
#include "tests/support/TempHome.h"

namespace hv::test {

// The sandbox with its shipped data, serving on loopback in a fresh home, and a client
// that talks to it as the app does; A0001 and A0002 hold sessions.
struct LoopbackSandboxTest : ::testing::Test {
    TempHome home;
    std::unique_ptr<hv::sandbox::Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;
    std::string a0001, a0002;

    LoopbackSandboxTest() {
        sandbox = std::make_unique<hv::sandbox::Sandbox>(hv::sandbox::Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
        // A busy machine may take longer than the library's five seconds over a large body.
        client->set_read_timeout(60, 0);
        client->set_write_timeout(60, 0);
        a0001 = sandbox->issueSession("A0001");
        a0002 = sandbox->issueSession("A0002");
    }
    // A JSON POST to "/vlhb/<path>" with the token (none when empty); the status (0 when
    // nothing came back, and the test fails saying why) and the answer's JSON. A null body
    // goes as an empty one.
    std::pair<int, hv::Json> postJson(const std::string& path, const hv::Json& body, const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("token", token);
        auto r = client->Post(("/vlhb/" + path).c_str(), headers, body.is_null() ? std::string() : body.dump(),
                              "application/json");
        if (!answeredElseFail(r, "POST /vlhb/" + path)) return {0, hv::Json()};
        return {r->status, hv::parseJson(r->body).value_or(hv::Json())};
    }
    // The same POST as the app's web requests send it ("x-requested-with"): the answer's
    // JSON with its status under "$status"; null when nothing came back (the test fails
    // saying why).
    hv::Json postWithStatus(const std::string& path, const std::string& token, const hv::Json& body) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}};
        if (!token.empty()) headers.emplace("token", token);
        auto r = client->Post(("/vlhb/" + path).c_str(), headers, body.is_null() ? std::string() : body.dump(),
                              "application/json");
        if (!answeredElseFail(r, "POST /vlhb/" + path)) return nullptr;
        hv::Json answer = hv::parseJson(r->body).value_or(hv::Json::object());
        answer["$status"] = r->status;
        return answer;
    }
};

}  // namespace hv::test
