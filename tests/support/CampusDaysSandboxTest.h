#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

namespace hv::test {

// The sandbox on its shipped data on campus days a test sets: started afresh at an
// instant, the clock moved on with the sessions issued again (none lasts for months), and
// the employees' leaves handed to sign-off and their days read as the app does.
class CampusDaysSandboxTest : public TwoEmployeesSandboxTest {
protected:
    // Each test starts the server at its own instant; it stops while the clock is still set.
    void SetUp() override {}
    void TearDown() override { sandbox.reset(); }

    // A fresh server at campus `campus` ("yyyy-MM-dd'T'HH:mm:ss"), with sessions of
    // `employees`. A check: call it through ASSERT_NO_FATAL_FAILURE.
    void start(const char* campus) {
        sandbox.reset();
        ASSERT_NO_FATAL_FAILURE(setCampus(campus));
        sandbox = std::make_unique<hv::sandbox::Sandbox>(hv::sandbox::Sandbox::defaultDataDir());
        for (const std::string& who : employees) tokens[who] = sandbox->issueSession(who);
    }
    // The campus clock at `campus`, the sessions issued again.
    void setCampus(const char* campus) {
        ASSERT_NO_FATAL_FAILURE(setCampusNow(clock.clock(), campus));
        if (sandbox)
            for (auto& [who, token] : tokens) token = sandbox->issueSession(who);
    }

    // The sign-off of `who`'s stored leave `head` started as the form hands it over.
    hv::sandbox::Answer startLeaveSignOff(const std::string& who, long long head) {
        return call("workflow/workFlow_startProcessByFormNo.action", who,
                    hv::Json{{"formNo", "HRM003-VLHB"},
                             {"vars", hv::Json::object()},
                             {"userOrderId", head},
                             {"modeles", signOffChain(*sandbox, tokens[who], "HRM003-VLHB")}});
    }

    // The attendance record of the day ("yyyy-MM-dd") the day view is given; null when none.
    hv::Json attendanceDay(const std::string& who, const std::string& day) {
        std::string slashed = day;
        for (char& c : slashed)
            if (c == '-') c = '/';
        const hv::Json days = json(call("au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action", who,
                                        hv::Json{{"attendenceStr", slashed}}))["attendanceDayStrs"];
        return days.is_array() && !days.empty() ? days[0] : hv::Json();
    }
    // The attendance day ("yyyy-MM-dd") as the day view reads it: "attStr altStr · lavStr"
    // ("未請假" without leave, as the screen shows it).
    std::string dayLine(const std::string& who, const std::string& day) {
        const hv::Json d = attendanceDay(who, day);
        if (d.is_null()) return "(no record)";
        return hv::jsonText(d, "attStr") + " " + hv::jsonText(d, "altStr") + " · " + hv::jsonText(d, "lavStr", "未請假");
    }

    std::vector<std::string> employees = {"A0001", "A0002"};
    ManualClockScope clock;
};

}  // namespace hv::test
