#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/SandboxCalls.h"

namespace hv::test {

// The sandbox on its shipped data with sessions of A0001 and A0002, called by the
// employee's number: a rule about another person's record is tried by the other.
class TwoEmployeesSandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<hv::sandbox::Sandbox>(hv::sandbox::Sandbox::defaultDataDir());
        for (const char* who : {"A0001", "A0002"}) tokens[who] = sandbox->issueSession(who);
    }
    // A JSON POST to "/vlhb/<path>" with `who`'s token.
    hv::sandbox::Answer call(const std::string& path, const std::string& who, const hv::Json& body) {
        return postToSandbox(*sandbox, path, tokens[who], body);
    }
    static hv::Json json(const hv::sandbox::Answer& a) { return hv::parseJson(a.body).value_or(hv::Json()); }
    // The error message of a refusal (551), empty for anything else.
    static std::string refusal(const hv::sandbox::Answer& a) {
        return a.status == 551 ? hv::jsonText(hv::parseJson(a.body).value_or(hv::Json::object()), "errormessage")
                               : std::string();
    }

    std::unique_ptr<hv::sandbox::Sandbox> sandbox;
    std::map<std::string, std::string> tokens;
};

}  // namespace hv::test
