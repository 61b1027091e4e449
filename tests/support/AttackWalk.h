#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"

namespace hv::test {

// A hostile client's walk through the sandbox's routes, answered in-process: each step
// is a request, whom it is sent as, and what the server must answer. Steps keep what
// later steps need (a code, a group number) in `kept`, and may look at the answer.
struct AttackStep {
    const char* what;
    const char* as;    // a key of the walk's tokens; empty: no login
    const char* path;  // under "/vlhb/"
    std::function<Json()> body;
    int status;
    std::function<void(const Json&)> then = {};
    std::vector<hv::sandbox::Request::File> files = {};
    const char* from = "";  // the address the request comes from
};

class AttackWalk {
public:
    explicit AttackWalk(hv::sandbox::Sandbox& sandbox) : sandbox_(sandbox) {}

    void walk(const std::vector<AttackStep>& steps) {
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            hv::sandbox::Request r;
            r.method = "POST";
            r.path = std::string("vlhb/") + step.path;
            if (*step.as) r.headers.emplace("token", tokens[step.as]);
            r.body = step.body().dump();
            r.files = step.files;
            r.peer = step.from;
            hv::sandbox::Answer answer = sandbox_.dispatch(r);
            EXPECT_EQ(answer.status, step.status) << answer.body;
            if (step.then) step.then(hv::parseJson(answer.body).value_or(hv::Json()));
        }
    }
    std::string keptText(const std::string& key) const {
        auto it = kept.find(key);
        return it != kept.end() && it->second.is_string() ? it->second.get<std::string>() : std::string();
    }

    std::map<std::string, std::string> tokens;
    std::map<std::string, hv::Json> kept;

private:
    hv::sandbox::Sandbox& sandbox_;
};

}  // namespace hv::test
