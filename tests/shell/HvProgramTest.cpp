#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "tests/support/TempHome.h"

namespace {

struct HvRun {
    int status = -1;
    std::string out;
};

// Runs the built hv on a script, against its in-process sandbox.
HvRun runHv(const hv::test::TempHome& home, const std::string& script, const std::string& flags = "",
           const std::string& environment = "") {
    auto file = home / "flow.txt";
    std::ofstream(file) << script;
    std::string command = environment + " " HV_PROGRAM;
    command.append(" --home ").append(home.path().string()).append(" ").append(flags);
    command.append(" --script ").append(file.string()).append(" 2>&1");
    HvRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(HvProgram, StartsTheAppAgainstTheSandboxAndShowsTheTabFrame) {
    hv::test::TempHome home;
    HvRun run = runHv(home, "show\nwait 5.5\ntab 3\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("For iOS V"), std::string::npos) << run.out;  // the launch wait screen
    EXPECT_NE(run.out.find("首頁"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("我的 (4)"), std::string::npos) << run.out;  // the Mine badge from the sandbox
}

TEST(HvProgram, StopsWithAnErrorWhenACommandCannotBeCarriedOut) {
    hv::test::TempHome home;
    HvRun missing = runHv(home, "tap Nowhere\nshow\n", "--logged-out");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("cannot: no element 'Nowhere' on the screen"), std::string::npos) << missing.out;

    HvRun unknown = runHv(home, "dance\n", "--logged-out");
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.out.find("commands:"), std::string::npos) << unknown.out;  // help is shown
}

// Quitting ends the app in order: every screen, the delegate and the requests go
// before the services they use. The exit status tells a clean end from a crash.
TEST(HvProgram, QuitsCleanlyAfterTheTabsAndAfterALogin) {
    struct Flow {
        const char* name;
        std::string script, flags, environment, expected;
    };
    const Flow flows[] = {
        {"launch, tabs, quit", "wait 6\ntab 3\ntab 2\ntab 1\nquit\n", "", "", "首頁"},
        {"login, quit",
         "wait 6\ntab 3\ntap 點擊登陸\ntype userNameField A0001\ntype passwordField demo1234\ntap 登錄\nquit\n",
         "--logged-out", "HV_PRODUCTION_HOST=prod.invalid", "A0001-王小明"},  // the Mine header, signed in
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.name);
        hv::test::TempHome home;
        HvRun run = runHv(home, flow.script, flow.flags, flow.environment);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(flow.expected), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("ERROR: AddressSanitizer"), std::string::npos) << run.out;
    }
}
