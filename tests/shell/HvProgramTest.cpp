#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/shell/SandboxProgram.h"
#include "tests/support/TempHome.h"

namespace {

struct HvRun {
    int status = -1;
    std::string out;       // what the program printed (both streams), then the sandbox's requests
    std::string terminal;  // what the program printed alone
};

// Runs a shell command, taking in what it prints on both streams.
HvRun runCommand(const std::string& command) {
    HvRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.terminal.append(buffer.data(), n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = run.terminal;
    return run;
}

// The real time one run of hv may take: a walk-through's room, whatever else its test
// runs. On a machine shared with a whole test run a run takes tens of seconds, and several
// minutes when the machine is far busier than its cores; one that does not end is
// stopped, and its test fails by name rather than by ctest's timeout (1,500 s).
constexpr int kHvRunSeconds = 900;

// Runs the built hv on a script, against its in-process sandbox.
HvRun runHv(const hv::test::TempHome& home, const std::string& script, const std::string& flags = "",
            const std::string& environment = "") {
    auto file = home / "flow.txt";
    std::ofstream(file) << script;
    std::string command = environment + " timeout -k 10 " + std::to_string(kHvRunSeconds) + " " + HV_PROGRAM;
    command.append(" --home ").append(home.path().string()).append(" ").append(flags);
    command.append(" --script ").append(file.string());
    HvRun run = runCommand(command);
    // timeout's own statuses: the run was stopped.
    if (run.status == 124 || run.status == 137)
        run.out.append("\n*** hv was stopped after " + std::to_string(kHvRunSeconds) + " s of real time\n");
    // The app's log and the sandbox's requests (their files in the home) are part of
    // what a run shows.
    for (const char* name : {"hv.log", "sandbox.log"})
        if (std::ifstream log(home / name); log)
            run.out.append(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return run;
}

// The last screen a script printed: what follows the echo of its last command.
std::string lastScreen(const std::string& terminal) {
    auto echo = terminal.rfind("\n> ");
    return echo == std::string::npos ? terminal : terminal.substr(echo + 1);
}

// The screen a walk met where it should have shown `expected`: the screen that shows the
// longest start of it (whole characters), or the last screen when none shows any of it.
// Only the terminal's part is read: the log and the requests follow it.
std::string screenMet(const std::string& terminal, const std::string& expected) {
    std::size_t length = expected.size(), at = std::string::npos;
    for (; length > 0; --length) {
        if (length < expected.size() && (static_cast<unsigned char>(expected[length]) & 0xC0) == 0x80) continue;
        if ((at = terminal.find(expected.substr(0, length))) != std::string::npos) break;
    }
    if (at == std::string::npos) return "(none of it shown; the last screen)\n" + lastScreen(terminal);
    const std::size_t echo = terminal.rfind("\n> ", at);
    const std::size_t start = echo == std::string::npos ? 0 : echo + 1;
    const std::size_t end = terminal.find("\n> ", at + length);
    return "(" + std::to_string(length) + " of " + std::to_string(expected.size()) + " bytes shown)\n" +
           terminal.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// A script of shell/scripts: from the source tree CTest names, else the nearest one
// above the working folder.
std::string scriptPath(const std::string& name) {
    std::filesystem::path relative = std::filesystem::path("shell") / "scripts" / name;
    if (const char* source = std::getenv("HV_TEST_SOURCE"); source && *source) return (source / relative).string();
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / relative)) return (dir / relative).string();
        if (dir == dir.parent_path()) break;
    }
    return relative.string();
}

// A stand-in server in a process of its own, for several app homes at once; stopped
// when it goes.
class SandboxProcess : public hv::test::SandboxProgram {
public:
    // `errors`: a file that takes what it prints on standard error (else the test's own);
    // `options` follow "--port 0"; `smsCode`: the code its text messages carry (else a
    // random one).
    explicit SandboxProcess(const std::string& errors = {}, const std::vector<std::string>& options = {},
                            const std::string& smsCode = {}) {
        start({options, errors, false, smsCode});
    }
};

// Posts a JSON body to the server at `origin` ("http://127.0.0.1:N") and returns the
// answer's first line, or "" when nothing answered.
std::string postJson(const std::string& origin, const std::string& path, const std::string& body) {
    const auto colon = origin.rfind(':');
    if (colon == std::string::npos) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(origin.c_str() + colon + 1)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string request = "POST /" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                              "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char c;
            while (read(fd, &c, 1) == 1 && c != '\r') answer += c;
        }
    }
    close(fd);
    return answer;
}

}  // namespace

// On its own the stand-in server shows the text messages it sends where it shows its
// requests, so a second phone against it can be given its login code.
TEST(HvSandboxProgram, ShowsTheTextMessagesItSendsOnItsStandardError) {
    hv::test::TempHome home;
    const std::string errors = (home / "sandbox-errors.txt").string();
    std::string answer;
    {
        SandboxProcess sandbox(errors);
        ASSERT_FALSE(sandbox.origin().empty());
        answer = postJson(sandbox.origin(), "vlhb/nau/querySmsCode.action",
                          R"({"userNo":"A0001","telphone":"13812345678"})");
    }
    EXPECT_NE(answer.find(" 200"), std::string::npos) << answer;
    std::ifstream in(errors);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(printed.find("hv-sandbox: text message to 13812345678: code "), std::string::npos) << printed;
}

// Two phones of one account against a stand-in server of its own, as a test server:
// the second logs in with the password alone, as the first did (hv offers no code field
// off the production host, so a code asked for could never be given).
TEST(HvSandboxProgram, ASecondPhoneOfAnAccountLogsInAgainstItAsATestServer) {
    SandboxProcess sandbox;
    ASSERT_FALSE(sandbox.origin().empty());
    const std::string login =
        "wait 5.5\nalert 否\ntab 我的\ntap 點擊登陸\ntype userNameField a0002\ntype passwordField demo1234\n"
        "tap loginBtn\nwait 2\n";
    for (const char* phone : {"first", "second"}) {
        SCOPED_TRACE(phone);
        hv::test::TempHome home;
        HvRun run = runHv(home, login, "--logged-out --server " + sandbox.origin(), "env -u HV_PRODUCTION_HOST");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("A0002-李美麗"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("驗證碼輸入有誤"), std::string::npos) << run.out;
    }
}

// Started with --production it plays the production server, and hv marks it as such: a
// phone it does not know, the account's first too, is offered the code field, the code
// goes to the account's phone on file, and the login takes that code only.
TEST(HvSandboxProgram, ANewPhoneLogsInWithACodeAgainstItAsTheProductionServer) {
    SandboxProcess sandbox({}, {"--production"}, "2468");
    ASSERT_FALSE(sandbox.origin().empty());
    hv::test::TempHome home;
    HvRun run = runHv(home,
                      "wait 5.5\nalert 否\ntab 我的\ntap 點擊登陸\ntype userNameField a0001\ntype passwordField demo1234\n"
                      "tap loginBtn\nwait 2\ntap smsCodeBtn\nwait 1\ntype smsCodeTxt 9999\ntap loginBtn\nwait 2\n"
                      "type smsCodeTxt 2468\ntap loginBtn\nwait 2\n",
                      "--logged-out --server " + sandbox.origin(), "HV_PRODUCTION_HOST=127.0.0.1");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("驗證碼將發送至手機：138****5678"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("overlay: 工號、密碼或驗證碼錯誤！"), std::string::npos) << run.out;
    EXPECT_NE(lastScreen(run.terminal).find("A0001-"), std::string::npos) << run.terminal;
}

// A push notification delivered as the platform does: the Mine tab takes its count and
// comes to the front; logged in, the Mine page then reads the server's own count. A
// payload that is no JSON object is refused by name.
TEST(HvProgram, APushNotificationBadgesAndOpensTheMineTab) {
    hv::test::TempHome home, outHome;
    const std::string push = "wait 5.5\nalert 否\npush {\"aps\":{\"badge\":3}}\n";
    HvRun loggedOut = runHv(outHome, push, "--logged-out");
    EXPECT_EQ(loggedOut.status, 0) << loggedOut.out;
    EXPECT_NE(lastScreen(loggedOut.terminal).find("*我的* (3)"), std::string::npos) << loggedOut.terminal;
    HvRun run = runHv(home, push);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(lastScreen(run.terminal).find("*我的* (8)"), std::string::npos) << run.terminal;
    HvRun bad = runHv(home, "wait 5.5\npush badge 3\n");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.terminal.find("cannot: a push notification's payload is a JSON object"), std::string::npos) << bad.terminal;
}

// hv's push service gives the phone a device token at its start, the same at every start
// of one home: the app reports it with the session's employee, or alone logged out (the
// log in the home says what the built-in sandbox was told).
TEST(HvProgram, ThePhoneReportsItsPushDeviceTokenAtTheStart) {
    hv::test::TempHome home;
    const std::regex reported("push device ((?:[0-9a-f]{8} ){7}[0-9a-f]{8}) of (.+)");
    auto sandboxLog = [&home] {
        std::ifstream in(home / "hv.log");
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    HvRun loggedIn = runHv(home, "wait 5.5\n");
    EXPECT_EQ(loggedIn.status, 0) << loggedIn.out;
    const std::string first = sandboxLog();
    std::smatch found;
    ASSERT_TRUE(std::regex_search(first, found, reported)) << first;
    const std::string token = found[1];
    EXPECT_EQ(found[2], "A0001");
    HvRun loggedOut = runHv(home, "wait 5.5\n", "--logged-out");
    EXPECT_EQ(loggedOut.status, 0) << loggedOut.out;
    const std::string second = sandboxLog();
    EXPECT_NE(second.find("push device " + token + " of nobody logged in"), std::string::npos) << second;
}

TEST(HvProgram, StartsTheAppAgainstTheSandboxAndShowsTheTabFrame) {
    hv::test::TempHome home;
    HvRun run = runHv(home, "show\nwait 5.5\nalert 否\ntab 我的\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("For iOS V"), std::string::npos) << run.out;  // the launch wait screen
    EXPECT_NE(run.out.find("首頁"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("我的 (8)"), std::string::npos) << run.out;  // the Mine badge from the sandbox
}

// A script runs on its own clock: its waits and holds last exactly as long on the app's
// clock whatever the machine's load, and take only the real time of the work they let
// happen. The clock's date starts where --now puts it.
TEST(HvProgram, AScriptsTimeIsExactAndCostsOnlyItsWork) {
    hv::test::TempHome home;
    const auto start = std::chrono::steady_clock::now();
    HvRun run = runHv(home,
                      "wait 5.5\nalert 否\ntap 員工便利\nwait 0.5\ntap 點歌台\nwait 1\ntap 點歌\nwait 1\n"
                      "tap 語音祝福\nhold 按住說話 4.2\ntap 試聽\nwait 1.5\nwait 600\ntap 播放日期\n",
                      "--now 2030-06-01T04:00:00Z");
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("status: recording 4.2 s"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("status: playing 1.5 / 4.2 s"), std::string::npos) << run.out;
    // Noon of 1 June 2030 at the campus, and ten minutes more: the play date's picker
    // offers the days from two days on.
    EXPECT_NE(run.out.find("date picker 播放日期: 2030-06-03 (2030-06-03 … 2031-06-01)"), std::string::npos) << run.out;
    // The script's waits add up to more than ten minutes; had they passed in real time,
    // the run would have lasted that long. Its work alone takes seconds when the machine
    // is idle and minutes when it is busy, always well under the waits.
    EXPECT_LT(realSeconds, 600) << run.out;
}

TEST(HvProgram, StopsWithAnErrorWhenACommandCannotBeCarriedOut) {
    hv::test::TempHome home;
    HvRun missing = runHv(home, "# first\n\ntap Nowhere\nshow\n", "--logged-out");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("cannot: no element 'Nowhere' on the screen"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find("hv: the script stopped at line 3: tap Nowhere"), std::string::npos) << missing.out;

    HvRun unknown = runHv(home, "dance\n", "--logged-out");
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.out.find("commands:"), std::string::npos) << unknown.out;  // help is shown
}

TEST(HvProgram, AConfiguredServerIsUsedInsteadOfTheSandbox) {
    hv::test::TempHome home;
    // Nothing listens there: with the sandbox, the Mine badge would come.
    std::ofstream(home / "config.json") << R"({"server": "http://127.0.0.1:9"})";
    HvRun run = runHv(home, "wait 5.5\ntab 我的\n", "", "env -u HV_SERVER");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("我的 (8)"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("sandbox: "), std::string::npos) << run.out;  // no sandbox was started
}

TEST(HvProgram, ASessionSavedInTheHomeOutlastsARestart) {
    hv::test::TempHome home;
    // Log in as the second demo employee (no device check off the production host).
    HvRun first = runHv(home,
                        "wait 5.5\nalert 否\ntab 我的\ntap 點擊登陸\ntype userNameField a0002\ntype passwordField demo1234\n"
                        "tap loginBtn\nwait 2\n",
                        "--logged-out", "HV_PRODUCTION_HOST=");
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_NE(first.out.find("A0002-李美麗"), std::string::npos) << first.out;

    HvRun again = runHv(home, "wait 5.5\nalert 否\ntab 我的\n", "", "HV_PRODUCTION_HOST=");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("A0002-李美麗"), std::string::npos) << again.out;  // not the first demo user's
    EXPECT_EQ(again.out.find("A0001-王小明"), std::string::npos) << again.out;
}

// A session unused for a month has lapsed at the server: the home opened a month on meets
// the app's own token check and the login, and never opens as another employee (the
// built-in sandbox hands its demo session to a fresh home only).
TEST(HvProgram, AHomeOpenedAfterItsSessionLapsedAsksForALogin) {
    hv::test::TempHome home;
    HvRun first = runHv(home,
                        "wait 5.5\nalert 否\ntab 我的\ntap 點擊登陸\ntype userNameField a0005\ntype passwordField demo1234\n"
                        "tap loginBtn\nwait 2\n",
                        "--logged-out --now 2026-12-14T10:00:00+08:00", "HV_PRODUCTION_HOST=");
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_NE(first.out.find("A0005-林志遠"), std::string::npos) << first.out;

    // A month and a day on; the message shows while the tab frame comes up.
    HvRun later = runHv(home, "wait 3.5\nshow\nwait 2\nalert 否\ntab 我的\ntap 點擊登陸\n",
                        "--now 2027-01-15T10:00:00+08:00", "HV_PRODUCTION_HOST=");
    EXPECT_EQ(later.status, 0) << later.out;
    EXPECT_NE(later.terminal.find("overlay: 登錄已過期，請重新登錄！"), std::string::npos) << later.terminal;
    EXPECT_NE(later.terminal.find("您还没有登录哟~ · [1] button: 點擊登陸"), std::string::npos) << later.terminal;
    // The login remembers her number: she logs in again as herself.
    EXPECT_NE(lastScreen(later.terminal).find("| 登錄 ==\n[2] field: \"A0005\"\n[3] field: (請輸入密碼)"), std::string::npos)
        << later.terminal;
    for (const char* someone : {"A0001-", "A0005-"}) EXPECT_EQ(later.terminal.find(someone), std::string::npos) << later.terminal;
}

// The server checks the typed code: a wrong one is refused with its message, the right
// one goes through; the code is shown on the status line and written to no log.
TEST(HvProgram, TheAccountScriptsRegisterAndResetToTheEnd) {
    struct Walk {
        const char* script;
        std::vector<std::string> shown;
    };
    const Walk walks[] = {
        {"register-a0003.hv",
         {"驗證碼輸入有誤！", "insertUserInfo.action 552", "insertUserInfo.action 200", "登陸成功！"}},
        {"reset-a0001.hv",
         {"驗證碼填寫有誤！", "updateUserPasswor.action 552", "updateUserPasswor.action 200", "登陸成功！"}},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.script);
        hv::test::TempHome home;
        std::ifstream in(scriptPath(walk.script));
        ASSERT_TRUE(in) << walk.script;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        HvRun run = runHv(home, text, "--logged-out", "HV_SANDBOX_SMS_CODE=2468 HV_PRODUCTION_HOST=");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("status: text message to"), std::string::npos) << run.out;  // the code is shown
        EXPECT_EQ(run.out.find("驗證碼為4位數字"), std::string::npos) << run.out;
        for (const auto& shown : walk.shown) EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
        // The new account's phone is tied to it, with the session its automatic login began.
        std::ifstream hvLog(home / "hv.log");
        const std::string told((std::istreambuf_iterator<char>(hvLog)), std::istreambuf_iterator<char>());
        if (std::string(walk.script) == "register-a0003.hv")
            EXPECT_TRUE(std::regex_search(told, std::regex("push device [0-9a-f ]+ of A0003"))) << told;
        for (const char* name : {"hv.log", "sandbox.log"}) {
            std::ifstream log(home / name);
            std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            EXPECT_EQ(logged.find("2468"), std::string::npos) << name << ":\n" << logged;
        }
    }
}

TEST(HvProgram, TheGalleryShowsTheSharedWidgetsWithSampleData) {
    hv::test::TempHome home;
    HvRun run = runHv(home,
                      "gallery\nwait 2.5\nalert 否\n"
                      "tap 下拉條件菜單\ntap 全部分類\ntap 購物\ntap 服飾\nback\n"
                      "tap 折線圖\nback\n"
                      "tap 表格\ntap 資訊處\nback\n"
                      "tap 無網絡提示\ntap 重新加載\nback\n"
                      "tap 關閉\n"
                      "gallery 日期條（月）\ntap <\n",
                      "--logged-out");
    EXPECT_EQ(run.status, 0) << run.out;
    // The list and its samples read as the app does, in Chinese.
    EXPECT_NE(run.out.find("== [1] 關閉 | 控件樣例 ==\n[2] 日期條（月）"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("菜單 0: 2-1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("line 1: (42, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("點擊了: 資訊處 (tag 10101)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("重新加載 1 次"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("年月: "), std::string::npos) << run.out;

    HvRun unknown = runHv(home, "gallery Nothing\n", "--logged-out");
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.out.find("no widget 'Nothing'; the gallery has:"), std::string::npos) << unknown.out;
}

TEST(HvProgram, AttachmentPanelUploadsDeletesShowsAndSavesAgainstTheSandbox) {
    hv::test::TempHome home;
    HvRun run = runHv(home,
                      "wait 4\nalert 否\nattach\ntap 添加附件\nalert 從手機相冊種獲取\ntap IMG_0001.jpg\n"
                      "tap 完成\nwait 1\npress 附件3\ntap 刪除附件3\nalert 確定\nwait 0.5\ntap 附件1\nwait 0.5\n"
                      "press 照片\nalert 保存圖片到手機\nwait 0.5\nalert 确定\nback\nback\n"
                      "attach file\ntap 添加附件\nalert 從手機目錄中獲取文件\ntap 會議紀要.txt\ntap 下一步\n"
                      "wait 1\ntap 附件4\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("已存附件：3 組號：1001"), std::string::npos) << run.out;  // two seeded, one uploaded
    EXPECT_NE(run.out.find("已存附件：2 組號：1001"), std::string::npos);             // after the delete
    // In delete mode each badge reads beside its thumbnail and names what it deletes.
    EXPECT_NE(run.out.find("[2] tap: 附件1 · [3] button: 刪除附件1 · [4] tap: 附件2 · [5] button: 刪除附件2 · "
                           "[6] tap: 附件3 · [7] button: 刪除附件3 · [8] button: 添加附件\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("已存入手机相册"), std::string::npos);
    EXPECT_NE(run.out.find("周一上午九點開會。"), std::string::npos);  // the uploaded file shown back
}

// A home given as a relative path that climbs ("../app" from a working folder beside it)
// is one folder for every path built on it: the seeded photos are fetched into its cache
// and shown as thumbnails, and no cache path is refused.
TEST(HvProgram, ARelativeHomeThatClimbsShowsTheAttachmentThumbnails) {
    hv::test::TempHome home;
    std::filesystem::create_directories(home / "work");
    std::ofstream(home / "flow.txt") << "wait 4\nalert 否\nattach\nwait 2\n";
    HvRun run = runCommand("cd " + (home / "work").string() + " && timeout -k 10 " + std::to_string(kHvRunSeconds) +
                           " " + HV_PROGRAM + " --home ../app --script ../flow.txt");
    std::string log;
    if (std::ifstream file(home / "app" / "hv.log"); file)
        log.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    ASSERT_EQ(run.status, 0) << run.out << log;
    EXPECT_NE(lastScreen(run.terminal).find("[2] tap: 附件1 · [3] tap: 附件2 · [4] button: 添加附件\n"), std::string::npos)
        << lastScreen(run.terminal);
    EXPECT_EQ(run.terminal.find("(placeholder)"), std::string::npos) << run.terminal;
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find("拒絕緩存路徑"), std::string::npos) << log;
    for (const char* photo : {"1.png", "2.png"})
        EXPECT_TRUE(std::filesystem::exists(home / "app/Library/Caches/vhbCache/affix/1001" / photo)) << photo;
}

// Quitting ends the app in order: every screen, the delegate and the requests go
// before the services they use. The exit status tells a clean end from a crash.
TEST(HvProgram, QuitsCleanlyAfterTheTabsAndAfterALogin) {
    struct Flow {
        const char* name;
        std::string script, flags, environment, expected;
    };
    const Flow flows[] = {
        {"launch, tabs, quit", "wait 6\nalert 否\ntab 我的\ntab 優惠\ntab 公告\nquit\n", "", "", "首頁"},
        {"login, quit",
         "wait 6\nalert 否\ntab 我的\ntap 點擊登陸\ntype userNameField A0001\ntype passwordField demo1234\ntap 登錄\nquit\n",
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

TEST(HvProgram, AnnouncementDetailWithPicturesAttachmentsAndCommentsAgainstTheSandbox) {
    hv::test::TempHome home;
    HvRun run = runHv(home,
                      "wait 4\nalert 否\ntap 園區食堂六月份菜單已更新 · 2016-06-01\nwait 1\n"
                      "tap 菜單.pdf\nwait 1\ntap 完成\n"
                      "tap 點擊下載\nwait 0.5\nback\n"
                      "tap 留言數\nwait 1\nback\nback\n"
                      "tap 夏季防暑降溫用品發放公告 · 2016-05-30\nwait 1\ntap 留言數\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("六月份菜單已更新"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("最新留言"), std::string::npos);
    EXPECT_NE(run.out.find("菜單不錯，希望多些素菜。"), std::string::npos);
    EXPECT_NE(run.out.find("作者回復"), std::string::npos);
    EXPECT_NE(run.out.find("menu.pdf"), std::string::npos);   // the preview names the file
    EXPECT_NE(run.out.find("留言查看"), std::string::npos);   // all comments
    EXPECT_NE(run.out.find("還沒有留言呦~"), std::string::npos);  // the document without comments
}

// `back` presses the screen's back button, whatever draws it: the navigation's, a
// list's or a form's own left button, the gallery's close button. A tab's first
// screen has none (its left button is the weather).
TEST(HvProgram, BackPressesTheBackButtonTheScreenShows) {
    const std::string leaves = "wait 5.5\nalert 否\ntap 加班請假\ntap 請假申請\nwait 1\n";
    struct Flow {
        const char* name;
        std::string script;
        int status;
        const char* shown;     // on the last screen
        const char* notShown;  // nowhere on the last screen
    };
    const Flow flows[] = {
        {"an application list's own button", leaves + "back\n", 0, "*首頁*", "請假申請記錄"},
        {"a form's own button, back to its list", leaves + "tap 4\nwait 1\nback\n", 0, "請假申請記錄", "編輯"},
        {"the gallery opened during the launch", "gallery 表格\nwait 5\nalert 否\nback\nback\n", 0, "*首頁*", "名次"},
        {"the home page", "wait 5.5\nalert 否\nback\n", 1, "cannot: there is nothing to go back to", "首頁 |"},
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.name);
        hv::test::TempHome home;
        HvRun run = runHv(home, flow.script);
        EXPECT_EQ(run.status, flow.status) << run.terminal;
        std::string last = lastScreen(run.terminal);
        EXPECT_NE(last.find(flow.shown), std::string::npos) << last;
        EXPECT_EQ(last.find(flow.notShown), std::string::npos) << last;
    }
}

// The service page lies past the end of the home page's strip of categories: a finger
// dragging the strip, or a `more` on it, gets there.
TEST(HvProgram, TheCategoryStripLeadsOnToTheServicePage) {
    for (const char* way : {"more 5", "drag 9 6", "drag 10 7"}) {
        SCOPED_TRACE(way);
        hv::test::TempHome home;
        HvRun run = runHv(home, std::string("wait 5.5\nalert 否\n") + way + "\n");
        EXPECT_EQ(run.status, 0) << run.terminal;
        EXPECT_NE(lastScreen(run.terminal).find("| 服務 =="), std::string::npos) << run.terminal;
    }
}

// A fresh home has pictures in the stand-in album and camera, so forms that need a
// photo can be filled without `attach`; a camera folder a person emptied stays empty.
TEST(HvProgram, AFreshHomeHasPicturesInTheAlbumAndCamera) {
    namespace fs = std::filesystem;
    hv::test::TempHome home;
    auto pictures = [&](const char* folder) {
        std::size_t n = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(home / "Media" / folder, ec))
            n += entry.path().extension() == ".jpg";
        return n;
    };
    ASSERT_EQ(runHv(home, "quit\n", "--logged-out").status, 0);
    EXPECT_EQ(pictures("Album"), 2u);
    EXPECT_EQ(pictures("Camera"), 1u);

    for (const auto& entry : fs::directory_iterator(home / "Media" / "Camera")) fs::remove(entry.path());
    ASSERT_EQ(runHv(home, "quit\n", "--logged-out").status, 0);
    EXPECT_EQ(pictures("Camera"), 0u);
    EXPECT_EQ(pictures("Album"), 2u);
}

// The announcement tab whose columns did not come offers to ask again.
TEST(HvProgram, AnAnnouncementTabThatFailedOffersARetry) {
    hv::test::TempHome home;
    HvRun run = runHv(home, "wait 4\ntab 公告\nwait 1\ntap 重新加載\nwait 1\n", "--server http://127.0.0.1:9/");
    EXPECT_EQ(run.status, 0) << run.terminal;
    EXPECT_NE(run.terminal.find("服務器未響應"), std::string::npos) << run.terminal;
    EXPECT_NE(lastScreen(run.terminal).find("重新加載"), std::string::npos) << run.terminal;  // failed again
    // The network is up: the panel says the server failed.
    EXPECT_NE(lastScreen(run.terminal).find("服務器未響應！"), std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.find("請檢查網絡設置"), std::string::npos) << run.terminal;
}

// The sandbox's request log and the app's debug lines go to the home (or where
// --sandbox-log and --log say), not among hv's own messages; a fresh home starts
// without complaints or notes.
TEST(HvProgram, TheSandboxAndTheAppLogInTheHome) {
    hv::test::TempHome home;
    HvRun run = runHv(home, "wait 5.5\n");
    EXPECT_EQ(run.status, 0) << run.terminal;
    EXPECT_EQ(run.terminal.find("POST /vlhb/"), std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.find("sandbox: "), std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.find("status:"), std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.find("sharing platforms not registered"), std::string::npos) << run.terminal;
    EXPECT_NE(run.out.find("POST /vlhb/au/queryUser.action 200"), std::string::npos) << run.out;
    std::ifstream appLog(home / "hv.log");
    std::string logged{std::istreambuf_iterator<char>(appLog), std::istreambuf_iterator<char>()};
    EXPECT_NE(logged.find("sharing platforms not registered"), std::string::npos) << logged;

    hv::test::TempHome other;
    HvRun onStderr = runHv(other, "wait 5.5\n", "--sandbox-log - --log -");
    EXPECT_EQ(onStderr.status, 0) << onStderr.terminal;
    EXPECT_NE(onStderr.terminal.find("sandbox: POST /vlhb/au/queryUser.action 200"), std::string::npos)
        << onStderr.terminal;
    EXPECT_NE(onStderr.terminal.find("sharing platforms not registered"), std::string::npos) << onStderr.terminal;
    EXPECT_FALSE(std::filesystem::exists(other / "sandbox.log"));
    EXPECT_FALSE(std::filesystem::exists(other / "hv.log"));
}

// A command line hv or hv-sandbox cannot follow is named before anything starts;
// asking for help is not an error.
TEST(HvProgram, TheCommandLineNamesWhatIsWrong) {
    hv::test::TempHome home;
    const std::string hv = std::string(HV_PROGRAM) + " --home " + home.path().string();
    struct Case {
        std::string command;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {hv + " --bogus", 2, "hv: unknown option '--bogus'\nusage: hv"},
        {hv + " --server", 2, "hv: --server needs a value"},
        {hv + " --script " + (home / "missing.hv").string(), 1, "missing.hv: No such file or directory"},
        {hv + " --script " + home.path().string(), 1, "it is a folder"},
        {hv + " --help", 0, "--sandbox-log FILE"},
        {hv + " --help", 0, "--now INSTANT"},
        {hv + " --now", 2, "hv: --now needs a value"},
        {hv + " --now 2030-06-01", 2, "hv: --now takes an instant such as 2026-12-14T23:30:00Z, not '2030-06-01'"},
        {hv + " --now 2030-02-30T12:00:00Z", 2, "not '2030-02-30T12:00:00Z'"},
        {hv + " --now 2030-06-01T12:00:00+25:00", 2, "not '2030-06-01T12:00:00+25:00'"},
        {std::string(HV_SANDBOX_PROGRAM) + " --help", 0, "usage: hv-sandbox"},
        // Every phone new to an account needs a code, its first too.
        {std::string(HV_SANDBOX_PROGRAM) + " --help", 0, "every phone an account has not logged\n"},
        {std::string(HV_SANDBOX_PROGRAM) + " --bogus", 2, "hv-sandbox: unknown option '--bogus'"},
        {std::string(HV_SANDBOX_PROGRAM) + " --port 70000", 2, "not '70000'"},
        {std::string(HV_SANDBOX_PROGRAM) + " --data " + (home / "nowhere").string(), 1, "no data folder at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        HvRun run = runCommand(c.command);
        EXPECT_EQ(run.status, c.status) << run.terminal;
        EXPECT_NE(run.terminal.find(c.said), std::string::npos) << run.terminal;
    }
    // Nothing was started for the failed runs: no sandbox, no sessions, no app files.
    EXPECT_FALSE(std::filesystem::exists(home / "sandbox.log"));
    EXPECT_FALSE(std::filesystem::exists(home / "sandbox-sessions.json"));
    EXPECT_FALSE(std::filesystem::exists(home / "Media"));
}

// Two employees on two phones (two app homes) against one stand-in server: A0001 asks
// A0002 for hand-holding, A0002 accepts it among her messages and sees the pair.
TEST(HvProgram, TwoHomesPlayBothSidesOfAHandHoldingRequest) {
    SandboxProcess sandbox;
    ASSERT_FALSE(sandbox.origin().empty());
    hv::test::TempHome first, second;
    auto runScript = [&](const hv::test::TempHome& home, const char* name) {
        std::ifstream in(scriptPath(name));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return runHv(home, text, "--server " + sandbox.origin(), "HV_PRODUCTION_HOST=");
    };
    HvRun asked = runScript(first, "matchmaking-ask.hv");
    EXPECT_EQ(asked.status, 0) << asked.out;
    EXPECT_NE(asked.out.find("等待中"), std::string::npos) << asked.out;
    EXPECT_NE(asked.out.find("請耐心等待喔"), std::string::npos) << asked.out;
    HvRun answered = runScript(second, "matchmaking-answer.hv");
    EXPECT_EQ(answered.status, 0) << answered.out;
    for (const char* shown : {"請求與您牽手", "已接受", "分手", "A0005-林志遠"})
        EXPECT_NE(answered.out.find(shown), std::string::npos) << shown << answered.out;
}

// The walk-through scripts of shell/scripts, each a person's way through a group of
// screens against the sandbox: the script ends with status 0 and shows what it should.
struct ScriptWalk {
    const char* name;
    const char* script;
    std::vector<std::string> shown;
    const char* flags = "";
    const char* environment = "";
    // Texts the walk shows an exact number of times.
    std::vector<std::pair<std::string, std::size_t>> counted = {};
};

// Names the walk by its script in test output.
void PrintTo(const ScriptWalk& walk, std::ostream* out) { *out << walk.script; }

// What message-cardexcept.hv shows: E20160531001 as its message opens it, sent back at
// 部級主管 on 2016-06-01; saved with the new reason and 17:41, sent to sign-off again, and
// opened again in sign-off with 王課長 waiting. The book answers every step (no 551).
const std::vector<std::string> kMessageCardExceptShown = {
    "表單編號: · E20160531001", "駁回(請補充刷卡記錄)",
    "已簽核 · 簽核人: · 王課長 [課級主管] · 通過 · 時間: · 2016-05-31 10:00:00 · 意見: · 同意",
    "在此駁回 · 簽核人: · 李經理 [部級主管] · 駁回 · 時間: · 2016-06-01 10:00:00 · 意見: · 請補充刷卡記錄",
    "  [5] field 下班時刻: \"17:41\"\n門禁記錄: · 2016-05-30 17:41:02 · 西門閘機",
    "overlay: 已成功保存！", "[8] button: 保存 (disabled) · [9] button: 提交", "overlay: 發起電子簽核成功",
    "審核中\n    [3] button: 查看簽核歷程",
    "  [5] field 下班時刻: \"17:41\" (disabled)", "異常原因: · 下班時忘記刷卡，門禁有記錄",
    "表單編號: · E20160531001 · 表單狀態: · 審核中\n當前待簽核 · 簽核人: · 王課長 [課級主管]",
    "POST /vlhb/hr/CardExceptApply_updateCardExcept.action 200",
    "POST /vlhb/workflow/workFlow_startProcessByFormNo.action 200"};
const std::vector<std::pair<std::string, std::size_t>> kMessageCardExceptCounted = {
    {"Notice_queryNoticeByBId.action 200", 2}, {"workFlow_queryOrderInfoByUserOrderId.action 200", 2},
    {" 551\n", 0}, {"申請記錄不存在或不是您的申請！", 0}, {"簽核單不存在！", 0}};

// What payslip-paid.hv shows of A0001's November 2026 payslip before and after he files
// 事假 for 20 November: 事假時數 8 hours (its deduction 173.79), 應發 4350.60, 實發
// 2895.20; before he signs it, and again, signed, once the leave is in sign-off.
const std::string kNovemberAsPaid =
    "[15] button: 事假時數 · /减项 · 事假時數: 8小時 · 事假減項: 173.79元\n"
    "[16] button: 病假時數 (disabled) · /减项 · 病假時數: 0小時 · 病假減項: 0.00元\n"
    "[17] button: 醫療期天數 (disabled) · /减项 · 醫療期天數: 0天 · 醫療期減項: 0.00元\n"
    "[18] button: 遲到早退 · /减项 · 遲到早退: 30分钟 · 遲到早退減項: 20.00元\n"
    "[19] button: 刷卡異常 · /减项 · 刷卡異常: 1次 · 刷卡異常減項: 10.00元\n"
    "应 发 总 额 · 4350.60元\n"
    "[20] button: 醫療索賠 · [21] button: 代付工會活動款 · 醫療索賠: 0.00元 · 代付工會活動款: 30.00元\n"
    "[22] button: 減項1 · [23] button: 減項2 · 減項1: 20.00元 · 減項2: 0.00元\n"
    "[24] button: 社保 · /公积金代缴 · 社保: 392.45元 · 公积金代缴: 189.00元\n"
    "个人所得税代缴款/ · [25] button: 扣貨款 · 个人所得税代缴款: 61.20元 · 扣貨款: 42.50元\n"
    "[26] button: 住宿費 · 代扣／ · [27] button: 伙食費 · 代扣 · 住宿費: 120.25元 · 伙食費: 600.00元\n"
    "实 发 薪 资 · 2895.20元\n"
    "應發獎金 · 1200.00元\n"
    "[28] button: 加項 · [29] button: 減項 · 獎金加項: 300.00元 · 獎金減項: 0.00元\n"
    "獎金稅 · 36.00元\n"
    "實 發 獎 金 · 1464.00元\n"
    "[30] button: 摸彩獎金 · 0.00元\n"
    "发薪银行: · 中國工商銀行\n"
    "银行账号: · 6222 0240 0000 1234 567\n"
    "以上數據如實發放，本人無異議：確認簽收\n";

// A row of leave-two-drafts.hv's list for either of its two drafts of 16 December, up to
// its state.
const std::string kDraftOfThe16th = " · 填單人: · A0001 · 開始時間: · 2026年12月16日 08:00 · 結束時間: · 2026年12月16日 17:30 · "
                                    "假別: · 事假 · 表單狀態: · ";

// The head of a new leave form of A0001's, up to its balances.
const std::string kNewLeaveHead = "表單編號: · 此項將由系統自動生成 · 填單人: · A0001-王小明 · 申請人: · A0001-王小明 · "
                                  "手機號碼: · 13812345678 · 微信號: · wxm_0001\n開立\n";

class HvScript : public ::testing::TestWithParam<ScriptWalk> {};

TEST_P(HvScript, RunsToTheEndAndShowsItsScreens) {
    const ScriptWalk& walk = GetParam();
    hv::test::TempHome home;
    std::ifstream in(scriptPath(walk.script));
    ASSERT_TRUE(in) << walk.script;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A walk that does not pin its instant passes at any: $HV_WALK_NOW runs it at another
    // one (CI runs them all again at a campus month's end and new year).
    std::string flags = walk.flags;
    if (const char* now = std::getenv("HV_WALK_NOW"); now && *now && flags.find("--now") == std::string::npos)
        flags.append(" --now ").append(now);
    HvRun run = runHv(home, text, flags, walk.environment);
    EXPECT_EQ(run.status, 0) << run.out;
    for (const auto& shown : walk.shown)
        EXPECT_NE(run.out.find(shown), std::string::npos)
            << "not shown:\n" << shown << "\nthe screen met there:\n" << screenMet(run.terminal, shown);
    for (const auto& [text, times] : walk.counted) {
        std::size_t seen = 0;
        for (auto at = run.out.find(text); at != std::string::npos; at = run.out.find(text, at + text.size())) ++seen;
        EXPECT_EQ(seen, times) << text;
    }
}

// A walk's missing line is told with the screen the walk met there: the one showing the
// longest start of it, else the last.
TEST(HvScriptFailure, AMissingLineIsToldWithTheScreenMetThere) {
    const std::string terminal = "== 首頁 ==\n[2] 公共信息\n> tap 公共信息\n== 投稿排行 ==\n第1名 · 李大同\n3 · 張志強\n"
                                 "> back\n== 首頁 ==\n[2] 公共信息\n";
    EXPECT_EQ(screenMet(terminal, "\n3 · 張志強 · 生產一處"),
              "(15 of 31 bytes shown)\n> tap 公共信息\n== 投稿排行 ==\n第1名 · 李大同\n3 · 張志強\n");
    EXPECT_EQ(screenMet(terminal, "我的投稿"), "(none of it shown; the last screen)\n> back\n== 首頁 ==\n[2] 公共信息\n");
}

INSTANTIATE_TEST_SUITE_P(
    Walks, HvScript,
    ::testing::Values(
        ScriptWalk{"Payslip", "payslip.hv",
                   {"電子薪資單使用須知", "總計:150.00元", "聯繫我們", "已簽收！",
                    // October's items the days decide: 全勤獎 for a month without lateness,
                    // early leave or absence; September's last overtime, approved in October.
                    "全勤獎 · 100.0元 · 項目:當月無遲到早退及曠工",
                    "上月加班費補發 · 34.4元 · 項目:上月平日加班 1.5 小時補發\n-- 總計:34.40元 --",
                    // The latest month's bonus, as the pay book holds it, itemised.
                    "績效獎金 · 900.0元 · 項目:當月核發\n-- 總計:900.00元 --",
                    "加班費 - 八月平日加班少算了兩小時，請核對。", "提交成功！", "要簽收嗎？",
                    "employeeSearch_signSalary.action 200",
                    // The pattern made on the payslip's way opens the payslip, with no second drawing.
                    "> alert 确定\n== [1] 返回 | 電子工資單 ==",
                    // Her shifts are all day shifts: no night-shift allowance.
                    "[5] button: 技能津贴 · [6] button: 夜班津贴 · 技能津贴: 120.00元 · 夜班津贴: 0.00元",
                    // Her approved overtime of October's days at (2100 + 260 + 300) / 21.75 / 8 an
                    // hour, times 1.5 (Saturday the 10th worked in place of a day off among them),
                    // 3 (1 October) and 2 (the 6th, a day off in lieu of National Day); the lists
                    // behind them add up to the hours.
                    "[8] button: 平日加班 · 工资 · 平日加班时数: 4.5小時 · 平日加班工资: 103.19元",
                    "法定節假日上班时数: 8小時 · 法定節假日上班工资: 366.90元", "2026年10月01日 · 8H\n-- 總計:8.0H --",
                    "休息日上班未補休时数: 4小時 · 休息日上班未補休工资: 122.30元", "2026年10月06日 · 4H\n-- 總計:4.0H --",
                    // 應發獎金 1200 + 加項 200 - 減項 0 (no 事假 in September) - 獎金稅 36.
                    "實 發 獎 金 · 1364.00元",
                    "考核岗位津贴(适用员级) · 正常工作时间工资: 2100.00元 · 考核岗位津贴: 260.00元",
                    // The anomaly field pinned to the screen's bottom, and the report panel slid up
                    // over the payslip, read after the payslip, not inside its lines.
                    "] field: (填寫當月薪資異常問題)\n",
                    "[33] button: 取消 · ", "月 · [34] button: 提交 (disabled)\n[35] field: (請選擇異常項目) (editing)\n",
                    // 社保, under the report bar until the tap scrolls the sheet to it.
                    "> tap 社保\n== [1] < 返回 | 社保 ==\n養老保險 · 262.4元 · 項目:個人繳交 8%\n",
                    "大病保險 · 5.0元 · 項目:定額\n-- 總計:341.20元 --\n",
                    // An ordinary month of her stay in E1: the room charged is the stay's.
                    "住宿費: 150.00元",
                    "> tap 住宿費\n== [1] < 返回 | 住宿費 ==\n水費 · 22.50元\n電費 · 37.50元\n物業費 · 20.00元\n"
                    "住宿費 · 70.00元\n-- 總計:150.00元 --\n"},
                   "--logged-out --now 2026-11-02T10:00:00+08:00", "HV_PRODUCTION_HOST="},
        // Offline, the list's cover and its reload stand where the rows would; back on
        // Wi-Fi the reload brings the records.
        ScriptWalk{"OfflineReload", "offline-reload.hv",
                   {"網絡不給力，請檢查網絡設置\n[2] button: 重新加載", "> network wifi",
                    "及時排除生產隱患(嘉獎兩次)", "queryEmpDisReportPubs.action 200"}},
        ScriptWalk{"ApplicationLists", "applications.hv",
                   {"左滑可刪除開立、駁回的表單", "表單狀態: · 駁回", "LeaveApply_deleteLeave.action 200",
                    "處理狀態: · 未處理", "證明開立申請記錄"}},
        ScriptWalk{"OvertimeStatisticsLeave", "overtime-stats-leave.hv",
                   // A0001's November: 15.5 h worked less a half day of 調班.
                   {"加班信息 ==", "實報合計:11.50H = 加班時數:15.5H-調班時數:4.00H", "已結算", "年度出勤統計", "上年度剩餘年假", "考勤異常統計",
                    // The 12th's overtime planned 18:00 to 21:00 and worked to 20:00; the 6th's
                    // planned only.
                    "-- 2026年11月12日 --\n實報: · 18時00分 · 20時00分 · 2H · 預報: · 18時00分 · 21時00分 · 3H · 已結算\n",
                    "-- 2026年11月06日 --\n預報: · 18時00分 · 19時00分 · 1H · 預報審核中\n",
                    // This year's rights less the leave the records list, the booked day too, as the
                    // script says.
                    "-- 年休假 --\n享有天數 · 10\n剩餘天數 · 4\n-- 事假 --\n享有天數 · 15\n剩餘天數 · 12.5\n"
                    "-- 病假 --\n享有天數 · 30\n剩餘天數 · 26.5\n-- 去年延期年假 --\n享有天數 · 1\n剩餘天數 · 0\n",
                    "03月18日08時00分 -- 03月24日17時30分 · 請假5天 | (年休假)",
                    "11月18日08時00分 -- 11月18日17時30分 · 請假1天 | (事假)",
                    "08月19日08時00分 -- 08月20日12時00分 · 請假1.5天 | (病假)",
                    "12月17日08時00分 -- 12月17日17時30分 · 請假1天 | (年休假)"},
                   "--now 2026-12-14T15:00:00+08:00"},
        // The year ahead on 5 January 2027: its booked leave only, so all his sick leave left.
        ScriptWalk{"LeaveNewYear", "leave-new-year.hv",
                   {"-- 年休假 --\n享有天數 · 10\n剩餘天數 · 4\n-- 事假 --\n享有天數 · 15\n剩餘天數 · 12.5\n"
                    "-- 病假 --\n享有天數 · 30\n剩餘天數 · 30\n-- 去年延期年假 --\n享有天數 · 1\n剩餘天數 · 0\n",
                    "03月17日08時00分 -- 03月23日17時30分 · 請假5天 | (年休假)",
                    "12月17日08時00分 -- 12月17日17時30分 · 請假1天 | (年休假)"},
                   "--now 2027-01-05T09:00:00+08:00", "", {{"| (病假)", 0}}},
        // Last year's leave filed on 4 January 2027, for 30 December 2026, and sent to sign-off;
        // the form reads 2027's balances until the first day is picked in 2026, then 2026's.
        ScriptWalk{"LeaveLastYear", "leave-last-year.hv",
                   {"> tap 新增\n== [1] 返回 | 請假申請 | [2] 取消 ==\n" + kNewLeaveHead +
                        "剩餘假期 · 年休假: · 4天 · 病假: · 30天 · 事假: · 12.5天 · ",
                    "> tap 確定\n== [1] 返回 | 請假申請 | [2] 取消 ==\n" + kNewLeaveHead +
                        "剩餘假期 · 年休假: · 4天 · 病假: · 26.5天 · 事假: · 12.5天 · 上年度剩餘年假: · 0天 · 彈性調班: · 2天 · "
                        "產檢假:\n  [3] field 請假類型: \"全天假\"\n  [4] field 假別: \"事假\"\n"
                        "  [5] field 請假開始排班日期: \"2026年12月30日\"\n",
                    "新增信息成功", "發起電子簽核成功",
                    "LA900001 · 填單人: · A0001 · 開始時間: · 2026年12月30日 08:00 · 結束時間: · 2026年12月30日 17:30 · "
                    "假別: · 事假 · 表單狀態: · 簽核中"},
                   "--now 2027-01-04T09:00:00+08:00"},
        // Next year's leave filed on 18 December 2026: nine days of 事假 to the year's end sent to
        // sign-off leave 3.5 of this year's; a new form reads them, then next year's 12.5 once
        // its first day is 4 January 2027, and five days to the 8th are saved and sent.
        ScriptWalk{"LeaveNextYear", "leave-next-year.hv",
                   {"  [6] field 請假結束排班日期: \"2026年12月31日\"\n請假天數: · 11天 · 實際天數: · 9天\n",
                    "> tap 新增\n== [1] 返回 | 請假申請 | [2] 取消 ==\n" + kNewLeaveHead +
                        "剩餘假期 · 年休假: · 4天 · 病假: · 26.5天 · 事假: · 3.5天 · ",
                    "> tap 確定\n== [1] 返回 | 請假申請 | [2] 取消 ==\n" + kNewLeaveHead +
                        "剩餘假期 · 年休假: · 4天 · 病假: · 30天 · 事假: · 12.5天 · 上年度剩餘年假: · 0天 · 彈性調班: · 2天 · "
                        "產檢假:\n  [3] field 請假類型: \"全天假\"\n  [4] field 假別: \"事假\"\n"
                        "  [5] field 請假開始排班日期: \"2027年01月04日\"\n",
                    "  [6] field 請假結束排班日期: \"2027年01月08日\"\n請假天數: · 5天 · 實際天數: · 5天\n",
                    "[3] 表單編號: · LA900002 · 填單人: · A0001 · 開始時間: · 2027年01月04日 08:00 · 結束時間: · "
                    "2027年01月08日 17:30 · 假別: · 事假 · 表單狀態: · 簽核中\n"
                    "[4] 表單編號: · LA900001 · 填單人: · A0001 · 開始時間: · 2026年12月21日 08:00 · 結束時間: · "
                    "2026年12月31日 17:30 · 假別: · 事假 · 表單狀態: · 簽核中\n"},
                   "--now 2026-12-18T09:00:00+08:00", "",
                   // Both saved and both started: no refusal on the way.
                   {{"LeaveApply_insertLeave.action 200", 2},
                    {"workFlow_startProcessByFormNo.action 200", 2},
                    {"所請天數超出", 0}}},
        // A leave of fixed length across the year's turn, filed on 18 December 2026: 喪假 for a
        // parent from 30 December runs its eight days to 6 January 2027 and goes to sign-off,
        // its two days of 2026 on this year's records; 事假 on 5 January is kept as a draft and
        // its start refused for the day the 喪假 holds.
        ScriptWalk{"LeaveAcrossNewYear", "leave-across-new-year.hv",
                   {"  [6] field 請假開始排班日期: \"2026年12月30日\"\n"
                    "  [7] field 請假結束排班日期: \"2027年01月06日\" (disabled)\n請假天數: · 8天 · 實際天數: · 8天\n"
                    "    [8] field 開始時間: \"2026年12月30日 08:00\" (disabled)\n"
                    "    [9] field 結束時間: \"2027年01月06日 17:30\" (disabled)\n",
                    "overlay: 發起電子簽核成功",
                    "[3] 表單編號: · LA900002 · 填單人: · A0001 · 開始時間: · 2027年01月05日 08:00 · 結束時間: · "
                    "2027年01月05日 17:30 · 假別: · 事假 · 表單狀態: · 開立\n"
                    "[4] 表單編號: · LA900001 · 填單人: · A0001 · 開始時間: · 2026年12月30日 08:00 · 結束時間: · "
                    "2027年01月06日 17:30 · 假別: · 喪假 · 表單狀態: · 簽核中\n",
                    "overlay: 該時段已有請假記錄LA900001，不能重複申請！",
                    "12月30日08時00分 -- 12月31日17時30分 · 請假2天 | (喪假) · 請假原因: 父親過世回鄉治喪\n"},
                   "--now 2026-12-18T09:00:00+08:00", "",
                   // Both saved, the 喪假 started, the 事假's start refused.
                   {{"LeaveApply_insertLeave.action 200", 2},
                    {"workFlow_startProcessByFormNo.action 200", 1},
                    {"LeaveApply_isChecked.action 551", 1},
                    {"此假別不能跨年申請", 0}}},
        // A leave of fixed length on rest days, filed on Friday 18 December 2026: a one-day 節育假
        // on Sunday the 20th takes that day's shift times, 1 day in both labels, and goes to
        // sign-off; a 產假 from Monday the 21st ends on its 98th day, Sunday 28 March 2027, and
        // is saved; both listed with their times.
        ScriptWalk{"LeaveRestDays", "leave-rest-days.hv",
                   {"  [5] field 節育類型: \"其他節育手術\"\n  [6] field 請假開始排班日期: \"2026年12月20日\"\n"
                    "  [7] field 請假結束排班日期: \"2026年12月20日\" (disabled)\n請假天數: · 1天 · 實際天數: · 1天\n"
                    "    [8] field 開始時間: \"2026年12月20日 08:00\" (disabled)\n"
                    "    [9] field 結束時間: \"2026年12月20日 17:30\" (disabled)\n",
                    "overlay: 發起電子簽核成功",
                    "  [4] field 假別: \"產假\"\n  [5] field 請假開始排班日期: \"2026年12月21日\"\n"
                    "  [6] field 請假結束排班日期: \"2027年03月28日\" (disabled)\n請假天數: · 98天 · 實際天數: · 98天\n"
                    "    [7] field 開始時間: \"2026年12月21日 08:00\" (disabled)\n"
                    "    [8] field 結束時間: \"2027年03月28日 17:30\" (disabled)\n",
                    "[3] 表單編號: · LA900002 · 填單人: · A0001 · 開始時間: · 2026年12月21日 08:00 · 結束時間: · "
                    "2027年03月28日 17:30 · 假別: · 產假 · 表單狀態: · 開立\n"
                    "[4] 表單編號: · LA900001 · 填單人: · A0001 · 開始時間: · 2026年12月20日 08:00 · 結束時間: · "
                    "2026年12月20日 17:30 · 假別: · 節育假 · 表單狀態: · 簽核中\n"},
                   "--now 2026-12-18T09:00:00+08:00", "",
                   // Both saved, the 節育假 started, nothing refused on the way.
                   {{"LeaveApply_insertLeave.action 200", 2},
                    {"workFlow_startProcessByFormNo.action 200", 1},
                    {" 551\n", 0}}},
        // A draft holds no day: two drafts of 事假 for 16 December both kept, the first sent to
        // sign-off, the second then refused in words naming the first, and left 開立.
        ScriptWalk{"LeaveTwoDrafts", "leave-two-drafts.hv",
                   {"請假天數: · 1天 · 實際天數: · 1天\n    [5] field 開始時間: \"2026年12月16日 08:00\" (disabled)\n"
                    "    [6] field 結束時間: \"2026年12月16日 17:30\" (disabled)\n",
                    // The second new form, opened with the first draft atop the list: his 事假
                    // left still 12.5 days.
                    "假別: · 年休假 · 表單狀態: · 確認\n(6 more rows below: more, or show all)\n> tap 新增\n"
                    "== [1] 返回 | 請假申請 | [2] 取消 ==\n表單編號: · 此項將由系統自動生成 · 填單人: · A0001-王小明 · "
                    "申請人: · A0001-王小明 · 手機號碼: · 13812345678 · 微信號: · wxm_0001\n開立\n"
                    "剩餘假期 · 年休假: · 4天 · 病假: · 26.5天 · 事假: · 12.5天 · ",
                    "[3] 表單編號: · LA900002" + kDraftOfThe16th + "開立\n[4] 表單編號: · LA900001" + kDraftOfThe16th + "開立\n",
                    "表單類型: · 請假申請 · 表單編號: · LA900001 · 表單狀態: · 開立", "overlay: 發起電子簽核成功",
                    "> tap LA900002\n== [1] 返回 | 請假申請 | [2] 編輯 ==\n表單編號: · LA900002 · ",
                    "overlay: 該時段已有請假記錄LA900001，不能重複申請！",
                    "> back\n== [1] 返回 | 請假申請記錄 | [2] 新增 ==\n-- 左滑可刪除開立、駁回的表單 --\n"
                    "[3] 表單編號: · LA900002" + kDraftOfThe16th + "開立\n[4] 表單編號: · LA900001" + kDraftOfThe16th +
                        "簽核中\n"},
                   "--now 2026-12-15T09:00:00+08:00", "",
                   // Both drafts stored, one sign-off started, the second's start refused.
                   {{"LeaveApply_insertLeave.action 200", 2},
                    {"workFlow_startProcessByFormNo.action 200", 1},
                    {"LeaveApply_isChecked.action 551", 1}}},
        // 事假 filed for 23 February 2027, the first day of a cold: that day is his 事假 alone.
        ScriptWalk{"LeaveOverIllness", "leave-over-illness.hv",
                   {"發起電子簽核成功",
                    "-- 年休假 --\n享有天數 · 10\n剩餘天數 · 4\n-- 事假 --\n享有天數 · 15\n剩餘天數 · 11.5\n"
                    "-- 病假 --\n享有天數 · 30\n剩餘天數 · 30\n",
                    "12月17日08時00分 -- 12月17日17時30分 · 請假1天 | (年休假)"},
                   "--now 2027-02-22T23:45:00+08:00", "", {{"| (病假)", 0}}},
        // 事假 filed on 25 February 2027 for Monday the 22nd, a day already read as worked: the
        // day reads as his leave with no punches, and February's days worked go from 11 to 10.
        ScriptWalk{"LeaveDay", "leave-day.hv",
                   {"-- 2027年02月22日 --\n08:00-12:00 13:30-17:30 正常 · 未提報加班 · 未請假 · A1 常日班 08:00-17:30\n",
                    "出勤統計 · 11天\n", "發起電子簽核成功",
                    "-- 2027年02月22日 --\n無數據 請假 · 未提報加班 · 事假 8.0H (08:00-17:30) · A1 常日班 08:00-17:30\n"
                    "-- 2027年02月23日 --\n無數據 請假 · 未提報加班 · 病假 8.0H (08:00-17:30) · A1 常日班 08:00-17:30\n",
                    "出勤統計 · 10天\n-- 加班統計 --", "-- 請假統計 --\n調班 · 0.5天\n病假 · 2天\n事假 · 1天\n"},
                   "--now 2027-02-25T09:00:00+08:00"},
        // A payslip once paid reads as paid: November's, read and signed on 18 December, reads
        // the same once 事假 for 20 November is in sign-off, which his balance and records count.
        ScriptWalk{"PayslipPaid", "payslip-paid.hv",
                   {kNovemberAsPaid + "[31] button: 簽收\n", "overlay: 已簽收！", "發起電子簽核成功",
                    "開始時間: · 2026年11月20日 08:00 · 結束時間: · 2026年11月20日 17:30 · 假別: · 事假 · 表單狀態: · 簽核中",
                    "-- 事假 --\n享有天數 · 15\n剩餘天數 · 11.5\n",
                    "11月20日08時00分 -- 11月20日17時30分 · 請假1天 | (事假) · 請假原因: 家中有事需要處理",
                    kNovemberAsPaid + "[31] button: 已簽收 (disabled)\n"},
                   "--now 2026-12-18T10:00:00+08:00", "",
                   // Both readings of the 事假 list: the 18th alone.
                   {{"> tap 事假時數\n== [1] < 返回 | 事假時數 ==\n2026年11月18日 · 8H\n-- 總計:8.0H --\n", 2}}},
        // Stays and checks on their calendar days, as the script says.
        ScriptWalk{"DormitoryHealth", "dorm-health.hv",
                   {// The stay left: 75.50 its first month, 135.50 its last, 15 months of 150.
                    "-- 入住日期：2024年06月16日--2025年10月16日 --\n宿舍區域: · 北區宿舍 · 房間床位: · B2棟305房3床 · "
                    "入住當月費用: · 75.50 · 退宿當月費用: · 135.50 · 正常月費用: · 150 · 正常月數: · 15 · "
                    "費用合計: · 2461\n",
                    // The stay running: 60 its first month, 13 months of 120.25 since and this
                    // month's 120.25, as December's payslip will charge it.
                    "-- 入住日期：2025年10月16日--現在 --\n宿舍區域: · 南區宿舍 · 房間床位: · C1棟412房1床 · "
                    "入住當月費用: · 60 · 本月費用: · 120.25 · 正常月費用: · 120.25 · 正常月數: · 13 · 費用合計: · 1743.50\n",
                    "體檢日期: · 2026-03-15 · 體檢項目: · 血常規、肝功能、胸部X光、心電圖 · 體檢機構: · 園區醫院 · "
                    "體檢類型: · 年度體檢 · 體檢結果: · 未見明顯異常",
                    "體檢日期: · 2026-06-02 · 體檢項目: · 純音聽閾測試 · 體檢機構: · 市職業病防治院 · 體檢類型: · 職業病體檢 · "
                    "體檢結果: · 聽力輕度下降",
                    "體檢日期: · 2025-04-20 · 體檢項目: · 血常規、血脂、肝功能 · 體檢機構: · 園區醫院 · 體檢類型: · 年度體檢 · "
                    "體檢結果: · 血脂偏高",
                    "本年度暫無體檢信息"},
                   "--now 2026-12-14T15:00:00+08:00"},
        ScriptWalk{"CardExceptionCertificate", "cardexcept-certificate.hv",
                   {// A day shift's exception, to do and applied for: the shift where the shift belongs.
                    "異常日期: · 2016年11月25日 · 異常類型: · 上班未刷卡 · 班別: · 常日班 · 處理狀態: · 未處理\n",
                    "表單編號: · CE20160599 · 申請人: · 王小明 · 異常日期: · 2016年11月24日 · 異常類型: · 下班未刷卡 · "
                    "班別: · 常日班 · 表單狀態: · 開立\n",
                    "刷卡異常申請", "門禁記錄: · 2016-11-11 05:03:10 · 北門閘機", "已成功保存！", "審核流程確認頁面",
                    "保存成功", "提交成功", "婚育證明",
                    // The certificate list: each row's type where the type belongs, the new
                    // one's too.
                    "證明類型: · 在職證明 · 表單狀態: · 待接單\n",
                    "MB20160301 · 申請人: · 王小明 · 申請日期: · 2016-10-21 · 證明類型: · 婚育證明 · 表單狀態: · 開立\n"},
                   "--now 2026-12-17T10:00:00+08:00"},
        ScriptWalk{"Contributions", "contributions.hv",
                   {"月主題", "我的排名：5", "37.5%", "年度", "保存成功！", "提交成功！", "車間安全小記二",
                    "拍攝地點",
                    // The first three ranks are medals, named by the rank they stand for.
                    "\n第1名 · 頭像 ·   A1100   李大同 ·   資訊處 · 30篇\n", "\nDP00-資訊處 · 第1名\n",
                    "\n第2名 · 頭像 ·   A1101   陳美玲 ·   人資處 · 28篇\n",
                    "\n第3名 · 頭像 ·   A1102   張志強 ·   生產一處 · 26篇\n",
                    "\n4 · 頭像 ·   A1103   林淑芬", "picker 年度排行\n  wheel 0: *"}},
        ScriptWalk{"Learning", "learning.hv",
                   {"[2] 下載 [3] 學霸", "segments: [5] 最新 | [6] *熱門*", "-- 課程難度 --", "filterCourseware.action 200",
                    "queryCoursewareByAttrItemAndValue.action 200", "searchCoursewares.action 200",
                    "歷史累計排名", "清空歷史紀錄"},
                   "", ""},
        ScriptWalk{"LearnerPages", "learner.hv",
                   {"您的總學習時長：48小時20分鍾0秒", "學習中 · 未獲得 · 分 · 40% · 0小時3分鍾18秒", "[24] 時間管理",
                    "取消收藏成功！", "六西格瑪綠帶", "personImgUpload.htmx 200", "第2名 · 我的頭像 · 我的排名",
                    "[3] 第1名 · B0001--趙建國", "年度學霸總排行榜", "kvtLogoutSingle.htmx 200", "返回 | 登錄 ==",
                    "[11] picker 周排名\n  wheel 0: *2026年第51周(12.14-12.20)*", "[8] picker 年度排名\n  wheel 0: *2026年*",
                    "登陸成功！",
                    // Back from the second logout's login: the page, nobody logged in.
                    "> back\n== [1] < 返回 | 我 | [2] 下載 [3] 學霸 ==\n[4] 頭像 · 尚未登錄"},
                   // The week before is no week of this year in the campus's first week: the walk pins
                   // a week in mid-December.
                   "--now 2026-12-14T15:00:00+08:00", "HV_PRODUCTION_HOST="},
        ScriptWalk{"Exams", "exams.hv",
                   {"本門考試有2次補考機會，您還剩2次", "多選題(40.0分)", "12:05",
                    // The result's score, study credit, pass score and full score.
                    "試卷考試 · 合格 · 100 · 2.0 · 60.0 · 100.0\n", "試卷考試 · 不合格 · 50 · 2.0 · 60.0 · 100.0\n",
                    "courseTest_submitTest.action 200",
                    "提交成功！", "保存成功！", "courseTest_updateTest.action 200",
                    "courseTest_submitReportContent.action 200", "審核中",
                    // Ticks read as ticks, fresh and on the paper continued; a second tap unticks.
                    "[4] 乘坐電梯離開 · ☑",
                    "[3] 立即報警 · ☑\n[4] 乘坐電梯離開 · ☐\n[5] 使用滅火器撲救初起火災 · ☑",
                    "消防器材使用考試試卷 · 12:03\n多選題(40.0分)\n發現火情時應當（多選）：\n[3] 立即報警 · ☑",
                    // On the first question there is no going back, on the last no going on.
                    "button: 上一題 (disabled) · 1/3 · [7] button: 下一題\n",
                    "button: 上一題 · 3/3 · [6] button: 下一題 (disabled)\n"}},
        // The countdown stood still while the app was suspended: back, it takes the server's
        // time; the server's time-up refusal ends the exam whatever the countdown shows.
        // The login's wait after five wrong passwords: told how long, ended on the script's clock.
        // A new phone: a code sent by the server to the number on file, a wrong one refused,
        // a mistyped password with the right code refused too; the one code then logs her in.
        ScriptWalk{"LoginNewPhone", "login-new-phone.hv",
                   {"驗證碼將發送至手機：139****0237", "overlay: 請輸入驗證碼後再登陸！",
                    "status: text message to 13913580237: code 2468", "overlay: 工號、密碼或驗證碼錯誤！",
                    "overlay: 登陸成功！"},
                   "--logged-out", "HV_SANDBOX_SMS_CODE=2468",
                   {{"querySmsCode.action 200", 1}, {"doLogin.action 200", 3}, {"overlay: 工號、密碼或驗證碼錯誤！", 2},
                    {"overlay: 登陸成功！", 1}}},
        // A reset on a phone new to the account: the code asked for again a minute on the
        // script's clock, and the login that follows let in without a second code.
        ScriptWalk{"ResetNewPhone", "reset-new-phone.hv",
                   {"status: text message to 13812345678: code 2468", "> wait 60\n", "overlay: 修改成功！",
                    "updateUserPasswor.action 200", "overlay: 登陸成功！", "A0001-王小明"},
                   "--logged-out", "HV_SANDBOX_SMS_CODE=2468",
                   {{"querySmsCode.action 200", 2}, {"請輸入驗證碼後再登陸！", 0}, {"doLogin.action 200", 1}}},
        // The six-typo day: the typos meet the login's own wait, never the code road's lock;
        // a reset with a third code, and the new password logs her in at once.
        ScriptWalk{"LoginTyposReset", "login-typos-reset.hv",
                   {"驗證碼將發送至手機：139****4567", "status: text message to 13901234567: code 2468",
                    "overlay: 登錄失敗次數過多，請59秒後再試！", "overlay: 修改成功！", "updateUserPasswor.action 200",
                    "overlay: 登陸成功！", "A0006-陳雅婷"},
                   "--logged-out --now 2027-03-10T09:00:00+08:00", "HV_SANDBOX_SMS_CODE=2468",
                   {{"overlay: 工號、密碼或驗證碼錯誤！", 6}, {"querySmsCode.action 200", 3}, {"驗證碼錯誤次數過多", 0},
                    {"驗證碼發送過於頻繁", 0}, {"overlay: 登陸成功！", 1}}},
        ScriptWalk{"LoginWait", "login-wait.hv",
                   {"overlay: 工號或密碼錯誤！", "overlay: 登錄失敗次數過多，請29秒後再試！", "> wait 28\n",
                    "overlay: 登陸成功！"},
                   "--logged-out", "HV_PRODUCTION_HOST=",
                   // Each wrong password counts once: all five are told so.
                   {{"overlay: 工號或密碼錯誤！", 5}}},
        ScriptWalk{"ExamSuspended", "exam-suspended.hv",
                   {"> suspend 600\n== [1] 保存 | 在線考試 | [2] 提交 ==\n安全生產基礎考試試卷 · 50:00",
                    "> tap 保存\n== [1] 保存 | 在線考試 | [2] 提交 ==\n安全生產基礎考試試卷 · 49:59",
                    "overlay: 服務器未響應！",
                    "> tap 提交\n== [1] < 返回 | 考試 |", "overlay: 考試時間已到，本次答案未能保存！"}},
        ScriptWalk{"Courseware", "courseware.hv",
                   {"課件詳情  學習時長：3分鐘18秒  學習進度：40%", "消防器材的使用 · 學時：2    學分：1.5 · 安全生產", "3分鐘18秒(33%)", "button: 已緩存 (disabled)",
                    "button: 禁止 (disabled)", "加入成功！", "該課程已加入收藏，無需再加入了!",
                    "[5] ½ [6] ☆ · 3.5/5.0", "評論成功",
                    // Every comment with its day, newest first, the new one of today's 10:00 on top.
                    "A0001 - 王小明 · 今天 10:00 · 講解清楚，演練前再看一次。\n    ★★★½☆\n"
                    "A0002 - 李美麗 · 今天 09:05 · 很實用，下週演練前再看一次。\n    ★★★★½\n"
                    "A0003 - 陳志強 · 昨天 17:30 · 影片清楚。\n    ★★★★☆\n"},
                   // The comments are dated from the day the server starts: the walk pins it,
                   // so that yesterday is still yesterday when it reads them.
                   "--now 2026-12-14T10:00:00+08:00"},
        ScriptWalk{"Study", "study.hv",
                   {"播放中 00:0", "暫停中 00:0", "updateCoursewareListUserStuLog.action 200", "我的下載", "KB/S",
                    "  暫停", "queryIosStudyDetail.action 200", "播放中 03:18 / 10:00"}},
        // 40 s played across campus midnight: 22 s in Sunday's week, 18 s in Monday's.
        ScriptWalk{"StudyAcrossMidnight", "study-midnight.hv",
                   {"2026年第50周排行榜\n5 · 我的頭像 · 我的排名 · 學習時長:4小時16分鐘12秒",
                    "2026年第51周排行榜\n第1名 · 我的頭像 · 我的排名 · 學習時長:18秒",
                    "2026年第50周排行榜 · [4] button: 下一期\n5 · 我的頭像 · 我的排名 · 學習時長:4小時16分鐘34秒",
                    "我的排名 · 學習時長:48小時20分鐘40秒"},
                   "--now 2026-12-13T23:59:20+08:00"},
        // In December's last days the week holding today is the next year's week 1, the
        // only one offered; one step back is this year's last week, with its learners.
        ScriptWalk{"RankingsYearEnd", "rankings-year-end.hv",
                   {"[11] picker 周排名\n  wheel 0: *2027年第 1周(12.28-01.03)*\n",
                    "> tap 确定\n== [1] < 返回 | 學霸排行 | [2] 更多排名 ==\n[3] button: 上一期 · 2027年第 1周排行榜\n",
                    "> tap 上一期\n== [1] < 返回 | 學霸排行 | [2] 更多排名 ==\n"
                    "[3] button: 上一期 · 2026年第52周排行榜 · [4] button: 下一期\n我的頭像 · 我的排名 · 暫無排名\n"
                    "[5] 第1名 · B0003--孫偉 · 學習時長:2小時5分鐘0秒\n[6] 第2名 · B0004--周敏 · 學習時長:1小時58分鐘0秒\n"
                    "[7] 第3名 · B0007--馮磊 · 學習時長:1小時36分鐘0秒\n",
                    "[10] 6 · B0012--楊潔 · 學習時長:1小時4分鐘0秒\n",
                    "> tap 下一期\n== [1] < 返回 | 學霸排行 | [2] 更多排名 ==\n[3] button: 上一期 · 2027年第1周排行榜\n"
                    "5 · 我的頭像 · 我的排名 · 學習時長:4小時16分鐘12秒\n"},
                   "--now 2026-12-29T09:00:00+08:00"},
        // A stream slower than it plays: loading, buffering at the resume point, playing,
        // stopped where the bytes end with the loading shown, then on by itself; only the
        // time played (32 s + 7.7 s) is reported.
        ScriptWalk{"StreamStall", "stream-stall.hv",
                   {"> wait 1\n[1] button: 完成\n努力加載中,請稍候...\n加載中 03:18 / --:--\n",
                    "> wait 99\n[1] button: 完成\n努力加載中,請稍候...\n緩衝中 03:18 / 10:00\n"
                    "[2] button: 後退10秒 · [3] button: 暫停 · [4] button: 前進10秒\n",
                    "> wait 40\n[1] button: 完成\n播放中 03:29 / 10:00\n", "status: playing 209.8 / 600.0 s\n",
                    "> wait 30\n[1] button: 完成\n努力加載中,請稍候...\n緩衝中 03:50 / 10:00\n"
                    "[2] button: 後退10秒 · [3] button: 暫停 · [4] button: 前進10秒\n",
                    "> wait 30\n[1] button: 完成\n播放中 03:57 / 10:00\n", "status: playing 237.7 / 600.0 s\n",
                    "學習時長：3分鐘57秒  學習進度：40%", "第一章 滅火器的種類 · 3分鐘57秒 · 3分鐘54秒(39%)",
                    "updateCoursewareListUserStuLog.action 200"},
                   "", "HV_SANDBOX_DOWNLOAD_RATE=4096"},
        ScriptWalk{"ChapterKinds", "chapters.hv",
                   {"播放中 00:30 / 02:00", "⋯⋯-_-# 不支持此種文件格式！", "1 / 1", "Page 1 of 1", "1/1",
                    "服務器上未找到此文件！", "您正在使用4G/3G/2G網絡，繼續觀看可能產生超額流量費", "overlay: 網絡不給力",
                    "第四章 用電檢查卡 · 1分鐘0秒 · 1/1頁(100%)", "segments: [3] 已完成 | [4] *未完成*", "發生錯誤"}},
        // A phone set to UTC late in its day, the next morning at the campus: the days picked
        // stay the campus days shown.
        ScriptWalk{"Leave", "leave.hv",
                   {// The balances before the new leave, and with its day of 事假 in sign-off.
                    "年休假: · 4天 · 病假: · 26.5天 · 事假: · 12.5天 · 上年度剩餘年假: · 0天",
                    "年休假: · 4天 · 病假: · 26.5天 · 事假: · 11.5天 · 上年度剩餘年假: · 0天",
                    "field 請假開始排班日期: \"2026年12月16日\"", "實際天數: · 1天",
                    "代理人姓名: · 吳佩珊", "新增信息成功", "審核流程確認頁面", "發起電子簽核成功",
                    "假別: · 事假 · 表單狀態: · 簽核中",
                    "field 請假結束排班日期: \"2026年12月16日\" (disabled)",
                    "field 結束時間: \"2026年12月16日 17:30\" (disabled)", "審核進度查看頁面",
                    // The optional step's signer picked in its sheet, not the bar's 確定 pressed.
                    "wheel 0: 李經理 | *陳經理*\n> tap 確定\n== [1] < 返回 | 審核流程確認頁面 | [2] 確定 ==",
                    "field 部級主管: \"陳經理\" — [部級主管]",
                    // The started chain, none of it signed: the fixed head, the signer picked and
                    // the signer looked up.
                    "field 人資確認: \"張專員\" ✓",
                    "當前待簽核 · 簽核人: · 王課長 [課級主管]\n尚未輪到 · 簽核人: · 陳經理 [部級主管]\n"
                    "尚未輪到 · 簽核人: · 張專員 [人資確認]"},
                   "--now 2026-12-14T23:30:00Z", "TZ=UTC"},
        ScriptWalk{"AnnouncementTab", "announcements.hv",
                   {"園區公告第19號：周末加班申報流程", "(No more data)", "拖動排序", "[5] 安全生產 [6] (×)",
                    "點擊添加更多欄目", "化學品存放檢查結果", "清空歷史紀錄", "員工體檢安排"}},
        ScriptWalk{"AnnouncementFavouriteComment", "announcement.hv",
                   {"收藏成功！", "已取消收藏！", "發表成功!", "留言查看", "菜單很實用，謝謝。"},
                   "--now 2026-12-17T10:00:00+08:00"},
        // An insurance's notice is the published document itself: kept, its star reads
        // tinted and 我的收藏 lists that title; the comment counts under it; taken out, plain.
        ScriptWalk{"InsuranceNoticeFavouriteComment", "insurance-notice.hv",
                   {"[8] 養老保險繳費基數調整說明 >",
                    "> tap 養老保險繳費基數調整說明\n== [1] < 返回 | 公告詳情 | [2] 分享 [3] 收藏 ==\n養老保險繳費基數調整說明",
                    "自七月起，養老保險繳費基數按上年度職工月平均工資重新核定",
                    "> tap 收藏\n== [1] < 返回 | 公告詳情 | [2] 分享 [3] 收藏 (tinted) ==", "收藏成功！",
                    "insertUserFavorite.action 200", "基數調整說明很清楚。", "[5] button: 留言數 1", "saveReply.action 200",
                    "[6] 養老保險繳費基數調整說明 · 04-01 09:00:00",
                    "> tap 收藏\n== [1] < 返回 | 公告詳情 | [2] 分享 [3] 收藏 ==", "已取消收藏！",
                    "deleteFavorite.action 200"}},
        ScriptWalk{"InsuranceRewardsPartyFees", "welfare.hv",
                   {"個人月繳 · 0.50", "暫無數據", "點此查詢公積金信息>>", "門診費用憑社保卡直接結算",
                    "員工獎懲辦法第三章第十二條第二款", "您好，您的黨費已繳至2016年06月", "(No more data)"}},
        ScriptWalk{"SalaryReportBankCards", "paylists.hv",
                   {"薪資報表 ==", "平均薪資 · ", "平均獎金 · 500.00", "實發獎金合計 · 1500.00", "開始年月: \"201601\"", "狀態： · 駁回",
                    "DebitCardApply_deleteDebitCard.action 200", "夜班津貼 (已生效)"},
                   // The default range, August to October: October's bonus is the quarter's.
                   "--now 2026-11-02T10:00:00+08:00", "HV_PRODUCTION_HOST="},
        ScriptWalk{"BankCardApplication", "bankcard.hv",
                   {"銀行卡變更申請注意事項 ==", "初始密碼: · 482957", "原開戶姓名: · 李美麗",
                    "上傳附件成功！", "新增信息成功", "DebitCardApply_updateDebitCardState.action 200",
                    "提交成功", "狀態： · 確認",
                    // The list's 變更後卡號 is each change's new card: hers just typed, and the
                    // closed change of 2025's, the card on file now.
                    "申請人： · A0002 · 變更日期： · 變更後卡號： · 6217000010012345678 · 狀態： · 確認\n",
                    "變更日期： · 2025-07-01 · 變更後卡號： · 6222600010098765432 · 狀態： · 結案\n",
                    "有正在審核的銀行卡變更申請單，暫不能申請！",
                    // Her open draft saved with a new card, its submit refused on its form
                    // while the change above is under review: it stays 開立 with that card.
                    "修改成功", "[12] button: 提交\noverlay: 有正在審核的銀行卡變更申請單，暫不能申請！",
                    "單號： · DC20261102101 · 申請人： · A0002 · 變更日期： · 變更後卡號： · 6217000010034567892 · 狀態： · 開立\n"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"BankCardInHrsHands", "bankcard-in-hr.hv",
                   {// In HR's hands: no change date before HR approves it, the new card its
                    // 變更後卡號, and no new application beside it.
                    "[3] 單號： · DC20261120201 · 申請人： · A0004 · 變更日期： · 變更後卡號： · 6222600010045678125 · "
                    "狀態： · 作業中\n",
                    "> tap 新增\n== [1] < 返回 | 銀行卡變更 | [2] 新增 ==\n[3] 單號： · DC20261120201",
                    "overlay: 有正在審核的銀行卡變更申請單，暫不能申請！",
                    // Opened: the card it replaces, the day it was sent, its three photos,
                    // nothing to edit, change or send.
                    "[2] 編輯 (disabled) ==\n表單編號: · DC20261120201 · 填單人: · A0004-張淑芬",
                    "作業中\n原銀行帳號: · 6228480010045678123 · 原開戶銀行: · 中國農業銀行 · 原開戶姓名: · 張淑芬\n"
                    "申請日期: · 2026-11-20 · 變更生效日期: · 審核通過後得到\n",
                    "[3] field 現銀行帳號: \"6222600010045678125\" (disabled)",
                    "[7] tap: 附件1 · [8] tap: 附件2 · [9] tap: 附件3 · [10] button: 添加附件 (disabled)\n"},
                   "--logged-out --now 2026-12-16T10:00:00+08:00", "HV_PRODUCTION_HOST=",
                   // Her form offers neither a save nor a submit, and none goes out.
                   {{"button: 保存", 0}, {"button: 提交", 0}, {"DebitCardApply_insertDebitCard.action", 0},
                    {"DebitCardApply_updateDebitCard", 0}}},
        ScriptWalk{"BankCardNotice", "bankcard-notice.hv",
                   {"表單編號: · B20160526001", "駁回(新卡戶名與本人姓名不符)", "field 開戶姓名: \"王曉明\" (disabled)",
                    "修改成功", "提交成功", "確認\n原銀行帳號", "[5] field 開戶姓名: \"王小明\" (disabled)",
                    "[2] 編輯 (disabled)"}},
        ScriptWalk{"PersonalData", "personal-data.hv",
                   {"個人信息修改申請", "駁回(照片不清晰，請重新上傳)", "已有手機號在申請中", "個人身份信息修改",
                    "保存成功", "personalApply_savePersonalApplys.action 200", "deletePersonalApply.action 200", "待驗證",
                    "提交成功，請攜帶相關證件原件及複印件到一站式服務中心驗證"}},
        ScriptWalk{"MobileNumberChange", "mobile-number.hv",
                   {"原手機號:13312345678", "新手機號與原手機號相同", "請輸入現手機號13800001111收到的短信驗證碼",
                    "不能為空", "status: text message to 13800001111", "button: 剩余60秒 (disabled)", "手機號碼信息變更申請單變更成功",
                    "personalApply_updateInfoEditApplyState.action 200", "手機號修改為:13800001111",
                    "已有手機號在申請中", "請輸入原手機號15387654321收到的短信驗證碼",
                    "status: text message to 15387654321: code 2468", "當前手機號:15387654321",
                    "申請人: · 張淑芬 · 申請日期:"},
                   "--logged-out", "HV_SANDBOX_SMS_CODE=2468 HV_PRODUCTION_HOST="},
        ScriptWalk{"MobileNumberWithoutLogin", "mobile-number-nologin.hv",
                   {"當前手機號:153****4321", "注:請上傳身份證和廠牌照片", "請輸入正確的手機號", "請上傳所需圖片",
                    "請上傳身份證和廠牌照片（至少2張）", "savePhoneWhenNoLogin.action 551",
                    "savePhoneWhenNoLogin.action 200", "updateInfoEditApplyStateWhenNoLogin.action 200",
                    "提交成功!請到一站式服務中心驗證附件的原件", "手機號碼變更 · 表單編號: · PI20268001",
                    "表單狀態: · 開立", "deletePersonalApply.action 200"},
                   // The form number carries the campus year: the walk pins its instant.
                   "--logged-out --now 2026-12-14T10:00:00+08:00", "HV_SANDBOX_SMS_CODE=2468"},
        ScriptWalk{"UserInformation", "user-info.hv",
                   {"工會小組 · 資訊處工會小組 >", "A0004 · 張淑芬(宣傳委員)", "personImgUpload.action 200",
                    "密碼長度應在6﹣16位之間", "原密碼錯誤！", "changeUserPass.action 200", "修改密碼成功",
                    "請輸入 13812345678 收到的短信校驗碼", "修改電話成功！", "手機號碼 · 13800003333"},
                   "", "HV_SANDBOX_SMS_CODE=2468"},
        ScriptWalk{"UnionJoin", "union-join.hv",
                   {"工會 · 暫無", "工會小組 · 暫無 · 您尚未加入工會小組", "[15] 加入工會 >", "joinUnion.action 200",
                    "恭喜，您已成為工會會員！", "工會 · 園區工會", "(checked)", "queryUserVcardInfo.action 200", "李美麗"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"MarriageStates", "marriage-states.hv",
                   {"申請人: · A0003-陳志強", "婚否: · 未婚", "所修改值與原值相同", "field 修改為: \"已婚\"",
                    "申請人: · A0004-張淑芬", "婚否: · 暫無數據", "已經為未婚不用修改", "配偶集團工號: · 暫無數據"},
                   "--logged-out", "HV_SANDBOX_SMS_CODE=2468 HV_PRODUCTION_HOST="},
        ScriptWalk{"FavouritesAndNotices", "favourites.hv",
                   {"pubnotice/html/101.html 200", "deleteFavorite.action 200",
                    "batchDeleteFavourite.action 200", "表單編號: · L20160527001", "表單編號: · E20160531001",
                    "表單編號: · MB20160525001"}},
        // A returned punch-card exception, opened from its message as its owner meets it: the
        // employee's own application, whose history, save and new sign-off all go through,
        // on the morning after it came back and on any later day.
        ScriptWalk{"MessageCardExcept", "message-cardexcept.hv", kMessageCardExceptShown, "", "",
                   kMessageCardExceptCounted},
        ScriptWalk{"MessageCardExceptNextMorning", "message-cardexcept.hv", kMessageCardExceptShown,
                   "--now 2016-06-02T09:00:00+08:00", "", kMessageCardExceptCounted},
        ScriptWalk{"MessageCentre", "messages.hv",
                   {"考勤班別 · 1", "[9] 消息中心 · 8 >", "[6] 個人辦理 · 2 >",
                    // 個人辦理 newest first, the seed's order whatever it is.
                    "[3] • · 您的手機號碼變更申請已辦理完成。 · 2016年12月19日 周一 上午11:00\n"
                    "[4] 您的學歷信息變更申請已退回，請修改後重新送出。 · 2016年12月8日 周四 下午2:20\n",
                    "[7] 您的身份信息變更申請已退回，請修改後重新送出。 · 2016年11月4日 周五 上午10:15\n"
                    "[8] 您的刷卡異常申請已退回，請修改後重新送出。 · 2016年6月1日 周三 下午4:20\n"
                    "[9] • · 您的請假申請已簽核通過。 · 2016年6月1日 周三 下午2:22\n"
                    "[10] 您的證明開立申請已結案，請到人資窗口領取。 · 2016年5月28日 周六 下午3:00",
                    // The abnormal day the message names opens, and reads abnormal: late.
                    "[13] * 3*", "08:12-12:00 13:29-17:31 遲到", "updateUserMessage.action 200", "deleteUserMessage.action 200", "取消全選",
                    "status: opened http://www.campus.example/meeting",
                    "updateUserMessages.action 200", "電子工資單",
                    "新消息提醒已開啟", "原文:第三屆園區籃球聯賽報名開始", "addPrise.action 200",
                    "我們車間已經組隊報名了！ · 2016-06-03 09:10\n    [4] button: 讚 1 (disabled)",
                    // The announcement's two pictures, told apart by their place.
                    "六月九日至十一日放假，共三天。", "[4] picture: 點擊下載 1/2\n[5] picture: 點擊下載 2/2\n"}},
        ScriptWalk{"Parcels", "parcels.hv",
                   {"重量(kg) · 0.8", "EMS7000190056", "== [1] < 返回 | 快遞信息 | [2] 搜索 ==", "快遞單號 · ZT7000015838",
                    "field: \"張\"", "不存在的單號",
                    // The picked kept text searched again: the field reads it and parcels are listed.
                    "> tap 張\n== [1] < 返回 | 快遞查詢 ==\n[2] field: \"張\"\n[3] ", "寄件人： · 張麗",
                    "清空歷史紀錄", "快遞單號 · SF1234567890", "(No more data)"}},
        ScriptWalk{"Movies", "movies.hv",
                   {"2 / 2", "overlay: 請選擇日期", "overlay: 最多報名99張票", "field 數量: \"99\"",
                    "提交成功，請於報名截止日期前到單位助理處付款", "MoviesApply_insertUserMovieInfo.action 200",
                    "MoviesApply_deleteMovieRecordById.action 200", "狀態： · 已取票", "(No more data)",
                    "我要報名 (disabled)", "園區影城-熊貓寶寶 · 金額： · 25.0元(25.0元X1) · 狀態： · 等待付款",
                    "單號： · MV2026109002 · 報名人： · A0001-王小明 · 觀影時間： · 2026-12-16~2027-01-13"},
                   // The records' numbers carry the campus year: the walk pins its instant.
                   "--now 2026-12-14T10:00:00+08:00"},
        ScriptWalk{"Songs", "songs.hv",
                   {"星空下的約定 · [14] button: 播放 (selected)", "海邊的風 · [14] button: 暫停",
                    "slider 進度: 0.5", "· 01:33/03:05", "[6] button: 語音播放中", "[9] button: 語音播放中",
                    "overlay: 未找到歌曲資源", "遺失的旋律 · [14] button: 播放 (selected)", "(No more data)",
                    "狀態： · 審核中", "狀態： · 結案", "狀態： · 駁回", "| 溫馨點歌 ==",
                    "RequestSong_queryRequestSongsByEmp.action 200", "resources/download/songs/sea-wind.mp3 206",
                    "status: playing 2.0 / 4.5 s"}},
        ScriptWalk{"SongTargets", "song-targets.hv",
                   {"C0101-張一帆-資訊處 · ☑ (checked)", "C0103-張浩然-製造一處 · ☑ (checked)",
                    "(No more data)", "C0202-陳美華-生產部 · ☑ (checked)",
                    "D300-製造一處 · ☑ (checked)", "overlay: 未找到匹配數據",
                    "RequestSong_queryInfoByEmpNo.action 200"}},
        ScriptWalk{"SongForm", "song-form.hv",
                   {"[3] field 短號", "说话时间太短", "已取消錄音", "overlay: 錄音成功,點擊按鈕試聽錄音!",
                    "status: recording 4.2 s", "status: playing 1.5 / 4.2 s", " / 4.2 s", "[13] button: 試聽 · [14] button: 刪除",
                    "[7] button: 刪除C0101-張一帆-資訊處 ✕", "overlay: 點歌已提交", "voiceUpload.action 200",
                    "RequestSong_submitRequestSong.action 200",
                    "資訊處的張一帆,製造一處的張浩然點唱了田馥甄小幸運 · 5'' · 狀態： · 審核中", "[6] button: 語音播放中"}},
        // December full: five voice requests for Christmas refused in words, each upload let
        // go with its refusal, so the sixth, for January, is taken with its request.
        ScriptWalk{"SongMonthFull", "song-month-full.hv",
                   {"status: recording 3.0 s", "[11] field 播放日期: \"2026-12-25\"",
                    "overlay: 同一月份播放的點歌已達20筆，請改選其他月份！", "[11] field 播放日期: \"2027-01-05\"",
                    "overlay: 點歌已提交",
                    "[5] 資訊處的林志遠 · 2027-01-05 · 資訊處的張一帆點唱了田馥甄小幸運 · 3'' · 狀態： · 審核中",
                    "[7] 資訊處的林志遠 · 2026-12-03 · 資訊處的李美麗點唱了林曉風的晨光小路 · 祝你生日快樂，天天開心！ · "
                    "狀態： · 結案"},
                   // His December is a fixed month ahead of today: the walk pins today.
                   "--logged-out --now 2026-12-01T10:00:00+08:00", "HV_PRODUCTION_HOST=",
                   {{"voiceUpload.action 200", 6}, {"voiceUpload.action 551", 0},
                    {"RequestSong_submitRequestSong.action 551", 5}, {"RequestSong_submitRequestSong.action 200", 1},
                    {"上傳附件失敗!", 0}}},
        ScriptWalk{"Canteen", "canteen.hv",
                   {"field: \"一廠區-一食堂\"", "[8] button: 已讚 2 (selected)",  // 麻婆豆腐 praised in the list
                    "[2] 菜名：麻婆豆腐(300g)\n    [3] button: 讚 1",  // and withdrawn: its count back at 1
                    "[3] button: 已讚 2 (selected)",
                    "wheel 1: *三食堂*", "field: \"一廠區-二食堂\"", "field: \"宿舍區-三食堂\"",
                    "一食堂與二食堂本周菜單已更新", "tap: 餐卡充值說明"}},
        ScriptWalk{"CanteenSearchAndComplaints", "canteen-search-complaints.hv",
                   {"售賣區域：二食堂自選窗口", "(No more data)", "暫無所搜菜品信息", "dish_queryDishesByCondition.action 200",
                    "已與承包商溝通並整改", "complaint_submitComplaint.action 200", "提交成功！", "是否放棄編輯內容？",
                    "deletePermissionImgs.action 200"}},
        ScriptWalk{"Matchmaking", "matchmaking.hv",
                   {"女神TOP5", "恭喜！你喜歡的人也喜歡你哟～～", "已經喜歡對方了哟～", "[3] button: 已讚 30", "QQ · ❤️",
                    "已發起私密請求 (disabled)", "QQ · 10685", "左右可以滑動哟～搖一搖換一批。", "B1004-周欣怡",
                    "tap: B1007-何曉雯的預設圖片", "tap: B2002-楊俊傑的圖片",
                    // A member's description: sex, age (the year's), height and sign, spaced as the
                    // row lays them out.
                    "[3] 1 · 陳雅婷 · 女 ", "歲 163cm 雙子座 · 願得一人心，白首不相離。 · 29\n"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"MatchmakingMarried", "matchmaking-married.hv", {"overlay: 已婚人員勿入！", "[4] 員工便利"}},
        ScriptWalk{"Mall", "mall.hv",
                   {"憑廠牌可優惠 8.5折", "新開小吃攤 · 6起", "[5] tap: 全城 · [6] tap: 离我最近\n", "麻辣香鍋 · 32起",
                    "已揭曉 空氣淨化器 已揭曉", "截止日期:", "暫無商品信息記錄", "開獎進度 18%", "開獎進度 0%",
                    "期號 20160041", "20:30:00", "(No more data)", "運動鞋 第20款", "充電寶 第15期", "家電維修站 · 30起",
                    "== 優惠 ==\nsegments: ", "空氣淨化器 第4期 · 期號 20160003"},
                   // Goods open to the coming midnight are tapped after the walk's waits: the
                   // walk pins today, well before it.
                   "--now 2026-12-14T10:00:00+08:00"},
        ScriptWalk{"CashGifts", "cash-gifts.hv",
                   {"-- 生育禮金申請記錄 --", "駁回(不符合晚育條件)", "不符合晚育條件，不得申請",
                    "年資需為2年以上（含）方可申請", "發起電子簽核成功", "資位4-6：800元", "禮金金額: · 800元",
                    "此配偶已申請過結婚禮金，不能重複申請！", "新增信息成功", "異常結案", "個人辦理 | [2] 編輯", "Notice_queryNoticeByBId.action 200",
                    "GA20250011 · 填單人: · A0001-王小明"}},
        // A day still to come refused in words, a namesake spouse with another ID number
        // taken, a child met again under a new certificate number named; the spouse of a
        // draft is no repeat.
        ScriptWalk{"CashGiftEvents", "cash-gift-events.hv",
                   {"overlay: 領證日期不能晚於今天",
                    "overlay: 新增信息成功", "表單編號: · GA900001", "年齡: · 36 · 年資: · 14.42",
                    "配偶身份證號: \"440301199105069999\"\n  [7] field 領證日期: \"2026-12-12\"",
                    "overlay: 小孩王小欣已申請過生育禮金，不能重複申請！"},
                   "--now 2026-12-17T10:00:00+08:00", "",
                   {{"insertCashgiftApply.action 551", 3}, {"insertCashgiftApply.action 200", 1}}},
        ScriptWalk{"CashGiftsSpouse", "cash-gifts-spouse.hv",
                   {"您不符合申請資格", "績效不合標準", "配偶身份證號: \"440301199102143217\" ✓",
                    "配偶姓名: \"劉專員\" ✓", "配偶身份證號: \"44030119910506123X\" ✓"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"WomenCare", "women-care.hv",
                   {"field 所在樓棟: \"宿舍區\"", "field 所在樓棟: \"一廠區-B棟-1樓\"", "所選值不能與原值相同",
                    "哺乳期班別: \"哺乳中班(10:00-18:00)\"", "已有哺乳備案記錄在申請中！", "新增信息成功",
                    "updateWomanApplyHState.action 200", "審核流程確認頁面", "發起電子簽核成功",
                    "三期女工備案申請記錄 | [2] 新增",
                    "三期女工備案 | [2] 編輯 (disabled)", "Notice_queryNoticeByBId.action 200",
                    "已有懷孕備案記錄在申請中！", "updateWomanApply.action 551"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"WomenCareNoBirthDate", "women-care-no-birth-date.hv",
                   {"出生日期: · 暫無數據", "是否晚育: · 由系統自動算出", "新增信息成功", "是否放棄編輯內容？",
                    "deletePermissionImgs.action 200"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"Lounge", "lounge.hv",
                   {"[6] button: 點此進行三期女工休息室申請", "alert: 目前該區域名額已滿，請試試其他區域！",
                    "alert: 結束時間不能小於開始時間", "overlay: 信息已保存",
                    // Her records, each with its own period: the new one and one in sign-off.
                    "床位: · 一廠區 > A棟休息室 > A-03 · 開始時間: · 2027年03月01日 · 結束時間: · 2027年04月01日 · "
                    "表單狀態: · 開立\n",
                    "床位: · 一廠區 > A棟休息室 > A-02 · 開始時間: · 2026年12月04日 · 結束時間: · 2026年12月19日 · "
                    "表單狀態: · 審核中\n",
                    "wheel 0: *B-02*",
                    "alert: 是否放棄編輯", "[2] 編輯 (disabled)", "表單狀態: · 核准"},
                   // The period picked is a fixed one ahead of today: the walk pins today.
                   "--logged-out --now 2026-12-14T10:00:00+08:00", "HV_PRODUCTION_HOST="},
        ScriptWalk{"LoungeNoFiling", "lounge-no-filing.hv", {"暫無申請記錄", "alert: 請先備案再申請"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"IDCard", "idcard.hv",
                   {"[5] 上傳身份證", "overlay: 請上傳身份證正面照片！", "picture: scan net · picture: id card front",
                    "身份證正面：已拍攝", "== [1] < 上傳身份證 | 1 / 1 ==", "overlay: 請上傳身份證背面照片！", "picture: scan net · picture: id card back",
                    "[5] button: 刪除背面 · [6] button: 放大背面", "overlay: 上傳附件成功！", "已存附件：1"}},
        ScriptWalk{"ComplaintsAndClubs", "complaints-clubs.hv",
                   {"類型: · 匿名-投訴 · 狀態: · 投訴對象: · 服務單位-交通車", "TS20160023",
                    "處理結果: · 經核實與事實不符，不予受理。", "overlay: 請選擇投訴類型",
                    "wheel 0: *生產單位* | 服務單位 | 餐飲 | 其他", "wheel 1: *宿舍* | 保安 | 交通車",
                    "類型: · 匿名-舉報 · 狀態: · 提交 · 投訴對象: · 服務單位-宿舍", "partyComplaintRec_saveComplaint.action 200",
                    "社團聯盟章程", "攝影社 · B0101-林志明 · 0755-2801001", "union_submitUnionApply.action 200",
                    "workFlow_startProcessByFormNo.action 200", "overlay: 發起電子簽核成功", "[3] button: 審核中",
                    // The club's chief signs the joining, and the one under review waits for hers.
                    "[3] field 社團負責人: \"林志明\" — [社團負責人]",
                    "表單編號: · UA00008701 · 表單狀態: · 審核中\n當前待簽核 · 簽核人: · 陳美玲 [社團負責人]",
                    "button: 已加入 (disabled)", "field 表單狀態: \"駁回\" (disabled)", "暫無相關介紹",
                    "tap: 附件1 · [6] tap: 附件2 · [7] button: 添加附件 (disabled)", "permissionImgUpload.action 200"}},
        ScriptWalk{"ComplaintsEmpty", "complaints-empty.hv",
                   {"暫無投訴/舉報記錄", "partyComplaintRec_queryComplaints.action 200", "暫無申訴記錄",
                    "complaint_queryComplaints.action 200"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"MatchmakingProfile", "matchmaking-profile.hv",
                   {"上傳真實照片獲得更多關注(最多12張)，長按刪除。 · 11/12", "field 身高(cm): \"175\" (disabled)",
                    "alert: 是否放棄編輯內容？", "overlay: 保存成功！", "field 血型: \"B型\"", "1 / 12",
                    "field 學歷: \"本科\"", "宋佩君 · 女", "(No more data)", "dating_queryMemberByCon.action 200",
                    "wheel 0: *廣東省* | 河南省 | 四川省", "field 籍貫: \"廣東省-深圳市\""},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"MatchmakingNewProfile", "matchmaking-new-profile.hv",
                   {"姓名： · 陳志強", "field 身高(cm): \"172\" ✓", "switch: 公開私密信息 on", "overlay: 上傳附件成功！",
                    "overlay: 保存成功！", "A0003-陳志強 · ",
                    "dating_updateDatingMember.action 200"},
                   "--logged-out", "HV_SANDBOX_SMS_CODE=2468 HV_PRODUCTION_HOST="},
        ScriptWalk{"MatchmakingRequests", "matchmaking-requests.hv",
                   {"ta還沒有維護個人信息，稍候再來吧～", "button: 已拒絕 (disabled)", "您請求與ta牽手",
                    "請求查看您的私密信息", "恭喜！你和沈慧敏互相喜歡啦！點擊查看ta的詳細信息。", "B1011-陳思穎",
                    "dating_updateMatchApplyState.action 200", "button: 等待中"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"ShopPage", "shop.hv",
                   {"[10] 百元代金券 · ¥90 · ~~¥100~~ · 已售58", "status: dialling 0755-28000001", "小炒肉",
                    "訂單滿99.50元使用,每人限領1張", "overlay: 優惠券領取成功", "overlay: 每人限領2張！",
                    "overlay: 不能太贪心哦", "overlay: 優惠券不在有效期內！", "  [10] 0755-28000022",
                    "status: dialling 075528000033", "  暫無記錄"}},
        ScriptWalk{"WarePage", "ware.hv",
                   {"[7] 小炒肉 · 1份 · ¥38", "有效期 · ", "商家回復:謝謝您的支持，歡迎再來！", "（第25條）",
                    "小炒肉、清蒸鱸魚、蒜蓉菜心，配白米飯兩碗。", "[5] field 總價: \"264.00\" (disabled)",
                    "[5] field 總價: \"440.00\" (disabled)", "till: order A100001 1 -> 2",
                    "[3] 家常雙人套餐 · ¥88 · ~~¥128~~ · 已售331", "[2] 請維護收貨地址信息，待優化 >", "overlay: 請先選擇收貨地址", "暫無數據",
                    "[7] 暫無套餐詳情", "overlay: 該商品已下架！", "Shop_insertNewOrder.action 551"},
                   "--logged-out", "HV_PRODUCTION_HOST="},
        ScriptWalk{"OrderConfirmation", "orderconfirm.hv",
                   {"￥176.00", "訂單滿100使用", "￥166.00", "overlay: 訂單金額不足,不能使用", "廠區地址", "我的地址",
                    "[默認地址]廣東省深圳市寶安區西鄉街道西鄉大道 168 號 3 棟 502", "添加新地址",
                    "overlay: 請指定到具體的地區", "廣東省-深圳市-龍華區", "林小芳", "航空港收發室", "所有商品",
                    "觀影滿60減10.6", "消費碼："}},
        ScriptWalk{"MyOrders", "myorders.hv",
                   {"till: order A510001 1 -> 2", "till: order A510001 2 -> 5", "訂單號:G520006\n數量:3 · 總價:300.00\n消費碼:",
                    "till: order A520001 2 -> 3", "[3] 密碼:",
                    "[4] 現金: 0元", "overlay: 退還內容為空,請至少選擇一個訂單密碼",
                    "overlay: 線上退款暫未開放，請聯繫商家辦理退款", "家常雙人套餐 · 退款中 · 訂購日期:",
                    "till: order A510001 5 -> 6", " · 退款已完成", "· 4.0/5.0", "overlay: 評論成功！",
                    "MyOrder_insertWaresCommets.action 200", "hvAffix/uploadImgs.action 200", "tap: 附件3 · [12] button: 添加附件",
                    "[3] 券碼01:", " · 已消費", "退款方式 · 支付寶支付帳戶", "[4] 現金: 176.00元", "[16] A0001 · ",
                    "退款金額 · 176.00元\n退款方式 · 原路退回\n退款日期 · 20",
                    "菜很新鮮，分量足。\n      ★★★★☆\n      [17] picture: photo",
                    // The form's thumbnails show the three photos just uploaded, none the stand-in.
                    "[9] tap: 附件1 · [10] tap: 附件2 · [11] tap: 附件3 · [12] button: 添加附件"},
                   "", "", {{"(placeholder)", 0}}},
        ScriptWalk{"Draws", "draws.hv",
                   {"本商品你參與了1人次", "[11] 10000004", "== [1] < 返回 | 參與記錄 ==", "overlay: 剩餘1人次，不能超過剩餘人次！",
                    "智能手錶 第2期 · 待付款 · 訂購日期:", "數量:1 · 總價:1.00", "till: order D00000001 1 -> 2",
                    "[11] 10000100", "已揭曉 智能手錶 第2期", "本商品你參與了2人次", "[2] button: 收回全部記錄",
                    "本商品你參與了0人次", "暫無號碼", "本期參與:5人次 · 剩餘163人次", "[6] button: 付款 (disabled)",
                    "獲獎者：A1109", "BonusGoods_insertOrder.action 200",
                    "我的 · 本期參與:5人次 · 獲獎者：A1109 · 本期參與：4人次"}},
        ScriptWalk{"GroupGoods", "groupgoods.hv",
                   {"雙層真空不鏽鋼，保溫十二小時，杯蓋可拆洗。", "40.0%",
                    // Each figure and price reads with its caption, once.
                    "保溫杯 第1款\n達成率: 0.0%\n目標人數: 40人 · 剩餘時間: 2天\n當前價格: 199元 · 目標價格: 149元\n圖文詳情\n", "請選擇商品屬性！", "[15] button: 確認支付",
                    "till: order G100001 1 -> 2", "███ █▀▀▀█ █", "目標人數: 30人 · 剩餘時間: 44分鐘", "目標人數: 20人 · 剩餘時間: 0秒", "該團購已截止！", "7.5%",
                    // The cup ends three days after the pinned day, the chair ended the day before it.
                    "保溫杯 第1款 · 原價:199元 · 預付款: 20元 · 截止日期:2026-12-17 00:00 · 1人已購",
                    "摺疊椅 已截止 · 原價:120元 · 預付款: 10元 · 截止日期:2026-12-13 00:00 · 20人已購",
                    "Group_insertNewOrder.action 551", "tap: picture placeholder"},
                   // The goods end days after the day the server starts: the walk pins it, so
                   // that no midnight comes between and the days left are the same each run.
                   "--logged-out --now 2026-12-14T10:00:00+08:00", "HV_PRODUCTION_HOST="},
        ScriptWalk{"HardshipAidAndPolicies", "hardship-aid.hv",
                   {"駁回原因： · 一年內只申請一次，往年已獲救助者原則上不再申請。", "幫扶金額： · 8000.50元",
                    "segments: [2] 特困員工 | [3] 直系親屬 | [4] *住院探視* | [5] 去世慰問", "暫無幫扶數據",
                    "受助人： · B0101-林志明", "暫無幫扶信息", "succour_querySucApply.action 200",
                    "2.必须正确打印发票名称，即：华兴科技园区工会联合会。", "[5] 工會會員權益與義務",
                    "policy/aid-guide.png 200", "員工本人患病導致家庭特困、自費醫療費用超過一萬元者",
                    "== [1] < 返回 | 公告詳情 | [2] 分享 [3] 收藏 =="}},
        ScriptWalk{"Votes", "votes.hv",
                   {// A paper's row: its kind and title, days, voters, state and purpose.
                    "[實名投票] 二食堂新菜品評選 · ", " · 已有2人參與 · 進行中 · 選出下月上架的三道新菜，可看菜品圖片。\n",
                    " · 已有1人參與 · 進行中 · 兩個方案各有說明文章，請閱讀後投出一票。\n", "(最多投3票)", "最多只能投3票!", "您的投票已提交，感謝您的參與!", "vote_saveAnswersByUserNo.action 200",
                    "[####################] 3票 50.0%", "[#######             ] 1票 16.7%", "qss/items/2016/06/m/dish-beef.png 200", "詳情請見外部連結與班車方案。",
                    "是否放棄編輯內容？", "立即開始 (disabled)", "親，還沒有人參加，好桑心～", "(No more data)"}},
        ScriptWalk{"Questionnaires", "questionnaires.hv",
                   {"個人身份信息中的第1題還未進行選擇", "調查問卷中的第1題選擇其它選項必須輸入內容",
                    "調查問卷中的第2題還未進行選擇", "是否放棄編輯內容？", "您的問卷已提交，感謝您的參與!",
                    "questionnaire_saveAnswersByTerminalNo.action 200", "● C 100 (#3EADDB)",
                    "field: \"二廠區\" (disabled)", "text 第3題: (不超過200個字)", "field: (請點擊進行選擇)", "草坪 (checked)", "多種些遮陰的樹。", "● A 66 (#F69B00)", "未開始"}},
        ScriptWalk{"Activities", "activities.hv",
                   {"園區籃球聯賽報名 · ", "中秋聯歡晚會", "已報名", "[實名投票] 二食堂新菜品評選", "電影欣賞夜 · ",
                    "activity_queryPaperHeadByDeptNo.action 200", "第5期安全標語評選", "立即開始",
                    "放棄該活動的報名嗎？", "activity_cancelEnter.action 200", "300人[已報名86人]", "300人 · 85人", "button: 我要報名",
                    "請完善相關信息！", "activity_submitActivityApply.action 200", "40人 · 13人", "40人 · 14人",
                    "中秋聯歡晚會誠邀全體同仁參加，現場有抽獎環節。", "一、開場舞", "link: 比賽規程.pdf",
                    "[4] picture: 點擊下載 1/2\n  [5] picture: 點擊下載 2/2\n", "2 / 2", "== 8101-rules.pdf | [1] 完成 ==", "PDF 文件", "一、每隊十二人，須為園區在職員工。"}},
        ScriptWalk{"Credits", "credits.hv",
                   {"合計 · 100.00% · 120 · 0 · 達標", "[4] 專利申請(P12) · 10", "IE學院 · 20 · 20 · 0 · 修滿",
                    "employeeSearch_queryEducationScore.action 200",
                    // Each level's own figure: A0001's, then A0002's.
                    "組級 · 36 · 達標\n部級 · 48 · 達標\n課級 · 36 · 達標\n實際合計 · 120\n",
                    "組級 · 30 · 達標\n部級 · 40 · 不達標\n課級 · 12 · 無\n實際合計 · 86.5\n",
                    "技術課程 · 40 · 27.5 · 12.5 · 可修", "合計 · 85.50% · 86.5 · 33.5 · 不達標",
                    "合計 · 0.00% · 不達標"},
                   "", "HV_PRODUCTION_HOST="},
        ScriptWalk{"OlderMall", "oldshop.hv",
                   {"[6] button: 好評優先", "[19] 全部", "== [1] < 返回 | 團購 | [2] 搜索 ==", "[5] button: 火鍋", "當前搜索條件為:\"奶茶\",下拉可清空搜索條件。",
                    "[7] 甜心奶茶鋪 · 廣東省深圳市龍華區宿舍生活區C棟1樓", "-- 優惠信息 --", "北門家常菜館歡迎園區同仁光臨。",
                    "已取消收藏！", "收藏成功！", "tap: 北門家常菜館", "groupon_queryShopById.action 200",
                    "insertUserFavorite.action 200", "[6] 百元代金券 · 北門家常菜館 · 90元 · ~~100元~~",
                    "有效期 · 2", "日 · 至 · 2"}},
        ScriptWalk{"PersonalCard", "card.hv",
                   {"我的名片", "A0001", "王小明", "queryUserVcardInfo.action 200", "███ █▀▀▀█ █"}},
        ScriptWalk{"QuestionnaireScroll", "questionnaire-scroll.hv",
                   {"個人身份信息中的第1題還未進行選擇", "調查問卷中的第1題選擇其它選項必須輸入內容", "照片連結為空！",
                    "您的問卷已提交，感謝您的參與!", "questionnaire_saveAnswersByTerminalNo.action 200",
                    "field: \"三廠區\"", "多種些遮陰的樹。",
                    // The dish chosen by its picture's letter, and the paper then sent.
                    "[18] 選項B (checked)", "晚餐多些素菜\" (editing)"}}),
    [](const ::testing::TestParamInfo<ScriptWalk>& info) { return std::string(info.param.name); });
