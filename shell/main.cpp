// hv: the campus client in a terminal. Without a server address it runs the stand-in
// server inside the process on a free loopback port.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/AppConfig.h"
#include "platform/services/StandInLocationService.h"
#include "platform/core/Clock.h"
#include "platform/core/InstantText.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/services/StandInSmsVerification.h"
#include "sandbox/Sandbox.h"
#include "shell/AppLaunch.h"
#include "shell/SampleMedia.h"
#include "shell/Shell.h"

namespace {

// The sandbox keeps its sessions beside the app's files, so a session saved in the
// home outlasts a restart. Only a home the app has not used yet gets a session of the
// first demo account; a used home keeps what it has: a valid session, none after a
// logout, or one that lapsed, which the app's own token check meets and sends to the
// login (handing it the demo session would open it as another employee).
void adoptSandboxSession(hv::sandbox::Sandbox& sandbox, bool loggedOut) {
    namespace fs = std::filesystem;
    sandbox.keepSessionsIn(fs::path(hv::Folders::home()) / "sandbox-sessions.json");
    auto& defaults = hv::UserDefaults::standard();
    const bool usedHome = fs::exists(fs::path(hv::Folders::preferences()) / "defaults.json");
    if (loggedOut || sandbox.accounts().all().empty()) {
        defaults.removeObjectForKey("inNetToken");
    } else if (!usedHome) {
        defaults.setString("inNetToken", sandbox.issueSession(sandbox.accounts().all().front().userNo));
    } else {
        return;
    }
    defaults.synchronize();
}

int usage(std::ostream& out, int status) {
    out << "usage: hv [--server URL] [--home DIR] [--script FILE] [--logged-out] [--system-version V] [--log FILE] [--sandbox-log FILE]\n"
           "          [--script-clock] [--now INSTANT]\n"
           "  --server URL        use this campus server (default: HV_SERVER, else \"server\" of\n"
           "                      config.json in the home, else the built-in sandbox)\n"
           "  --logged-out        with the sandbox, start without a session\n"
           "  --system-version V  the device's system version (default 9.0; below 8 the older screens)\n"
           "  --home DIR          keep the app's files in DIR (sets HV_HOME)\n"
           "  --script FILE       run the commands of FILE, printing each screen; '-' reads standard input\n"
           "                      (a script runs on the script clock)\n"
           "  --script-clock      run on the script clock at the terminal too: time stands still between\n"
           "                      commands and 'wait N' / 'hold ... N' move it by exactly N seconds\n"
           "                      (timers fire at their times, answers in flight arrive first, the\n"
           "                      sandbox's paced downloads keep to it), taking only the time of the work\n"
           "  --now INSTANT       start the script clock's date and time at INSTANT, e.g.\n"
           "                      2026-12-14T23:30:00Z or 2026-12-15T07:30:00+08:00 (default: the real time)\n"
           "  --log FILE          where the app's log lines go (default: hv.log in the home; '-' is\n"
           "                      standard error); notes for the user show on the status line\n"
           "  --sandbox-log FILE  where the built-in sandbox logs its requests (default: sandbox.log\n"
           "                      in the home; '-' is standard error)\n"
           "Without --script, commands come from the terminal, or from standard input when it is not one\n"
           "(a script too: it runs on the script clock). At the terminal, time is real.\n";
    return status;
}

// An error in the command line: named on its own line above the usage.
int badUsage(const std::string& message) {
    std::cerr << "hv: " << message << "\n";
    return usage(std::cerr, 2);
}

// A log written from any thread: to a file (the last run's lines, each with its time),
// or, for "-", to standard error with `prefix`.
std::function<void(const std::string&)> openLog(const std::string& place, const std::string& prefix) {
    if (place == "-")
        return [prefix](const std::string& line) {
            static std::mutex mutex;
            std::lock_guard lock(mutex);
            std::cerr << prefix << line << std::endl;
        };
    struct File {
        std::mutex mutex;
        std::ofstream out;
    };
    auto file = std::make_shared<File>();
    std::error_code ignored;
    std::filesystem::path path(place);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    file->out.open(path, std::ios::trunc);
    if (!file->out) {
        std::cerr << "hv: cannot write a log to " << place << "\n";
        return [](const std::string&) {};
    }
    return [file](const std::string& line) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
        std::lock_guard lock(file->mutex);
        file->out << stamp << " " << line << std::endl;
    };
}

std::string inHome(const char* name) { return (std::filesystem::path(hv::Folders::home()) / name).string(); }

}  // namespace

// In the sanitizer build a run by hand reports what the tests leave out too: fontconfig
// keeps its caches to the end of the process (as .lsan-suppressions says for the tests).
// Unused in other builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    std::string server, home, script, sandboxLog, appLog;
    bool loggedOut = false, scriptClock = false;
    std::optional<hv::WallTime> startTime;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return !into.empty();
        };
        if (arg == "--server" || arg == "--home" || arg == "--script" || arg == "--sandbox-log" || arg == "--log") {
            std::string& into = arg == "--server"  ? server
                                : arg == "--home"   ? home
                                : arg == "--script" ? script
                                : arg == "--log"    ? appLog
                                                    : sandboxLog;
            if (!value(into)) return badUsage(arg + " needs a value");
        } else if (arg == "--logged-out") {
            loggedOut = true;
        } else if (arg == "--script-clock") {
            scriptClock = true;
        } else if (arg == "--now") {
            std::string instant;
            if (!value(instant)) return badUsage(arg + " needs a value");
            startTime = hv::parseInstant(instant);
            if (!startTime)
                return badUsage("--now takes an instant such as 2026-12-14T23:30:00Z, not '" + instant + "'");
        } else if (arg == "--system-version") {
            // The device's system version the screens branch on (older systems, older players).
            std::string version;
            if (!value(version)) return badUsage(arg + " needs a value");
            hv::Device::setSystemVersion(version);
        } else if (arg == "--help" || arg == "-h") {
            return usage(std::cout, 0);
        } else {
            return badUsage("unknown option '" + arg + "'");
        }
    }
    // A script that cannot be read ends the run before anything starts.
    std::ifstream scriptFile;
    if (!script.empty() && script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(script, ec)) {
            std::cerr << "hv: cannot read " << script << ": it is a folder\n";
            return 1;
        }
        scriptFile.open(script);
        if (!scriptFile) {
            std::cerr << "hv: cannot read " << script << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    if (!home.empty()) setenv("HV_HOME", home.c_str(), 1);
    // The home is fixed as an absolute folder from the start: every path the app builds on
    // it then names one folder, in whatever form it was given.
    if (const char* given = std::getenv("HV_HOME"); given && *given) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(given, ec).lexically_normal();
        if (ec) {
            std::cerr << "hv: cannot place the home " << given << ": " << ec.message() << "\n";
            return 1;
        }
        if (absolute.filename().empty()) absolute = absolute.parent_path();
        setenv("HV_HOME", absolute.c_str(), 1);
    }

    // Commands that come from a script move time themselves, exactly; a person at the
    // terminal lives in real time unless asking for the script clock.
    const bool fromScript = !script.empty() || !isatty(STDIN_FILENO);
    if (startTime && !fromScript && !scriptClock) return badUsage("--now sets the script clock: use it with --script or --script-clock");
    std::shared_ptr<hv::ManualClock> clock;
    if (fromScript || scriptClock) {
        clock = std::make_shared<hv::ManualClock>(startTime.value_or(std::chrono::system_clock::now()));
        hv::Clock::setCurrent(clock);
        // No time passes between commands: an answer that comes while one runs waits for the
        // moment's end, to reach the app in its request's turn with the rest.
        hv::HttpClient::shared().holdAnswers(true);
    }

    hv::RunLoop::main().adoptCurrentThread();
    hv::shell::Shell shell(std::cout, std::cerr);
    // From here on the app's (and the sandbox's) log lines stay off the screen: in hv.log
    // in the home unless asked for.
    if (appLog != "-")
        shell.logTo([log = openLog(appLog.empty() ? inHome("hv.log") : appLog, "")](std::string_view line) {
            log(std::string(line));
        });
    if (server.empty()) server = AppConfig::configuredServer().value_or("");
    std::unique_ptr<hv::sandbox::Sandbox> sandbox;
    if (server.empty()) {
        // Large files come at a modest pace, so that a download can be watched and paused.
        setenv("HV_SANDBOX_DOWNLOAD_RATE", "524288", 0);
        sandbox = std::make_unique<hv::sandbox::Sandbox>();
        if (clock) sandbox->setPaceClock(clock);
        // The sandbox checks the stand-in SMS service's codes with the service itself.
        auto service = [] { return dynamic_cast<hv::StandInSmsVerification*>(&hv::SmsVerification::shared()); };
        sandbox->setServiceCodeCheck([service](const std::string& number, const std::string& code) {
            return service() && service()->takeCode(number, code);
        });
        sandbox->setServiceCodeWaiting([service](const std::string& number) {
            return service() && service()->codeSentTo(number).has_value();
        });
        sandbox->setServiceCodeReturn([service](const std::string& number, const std::string& code) {
            if (service()) service()->returnCode(number, code);
        });
        sandbox->setRequestLog(openLog(sandboxLog.empty() ? inHome("sandbox.log") : sandboxLog, "sandbox: "));
        // The requests a walk-through sends, for the sandbox's write sweep to replay: one
        // file per run in the folder named.
        if (const char* folder = std::getenv("HV_RECORD_REQUESTS"); folder && *folder)
            sandbox->setRequestRecorder(
                openLog((std::filesystem::path(folder) / ("requests-" + std::to_string(getpid()) + ".jsonl")).string(), ""));
        if (!sandbox->start(0)) {
            std::cerr << "hv: the sandbox server could not start\n";
            return 1;
        }
        server = sandbox->origin();
        // The sandbox plays the production server, so a new device is asked for an SMS
        // code, and drives the stand-in SMS service (its keys are placeholders). Set
        // HV_PRODUCTION_HOST to an empty value to log in without codes.
        setenv("HV_PRODUCTION_HOST", "127.0.0.1", 0);
        setenv("HV_SMS_APP_KEY", "sandbox", 0);
        setenv("HV_SMS_APP_SECRET", "sandbox", 0);
        adoptSandboxSession(*sandbox, loggedOut);
        shell.setServerOperation([server = sandbox.get()](const std::string& name, const std::vector<std::string>& words) {
            return server->operate(name, words);
        });
    }
    setenv("HV_SERVER", server.c_str(), 1);
    hv::shell::SampleMedia::seedAtFirstStart();
    // The device's position comes from the settings; without a readable one, location
    // services are off.
    AppConfig::reload();
    // The sandbox asks new devices for codes exactly when the app takes it for the
    // production server and so offers the code field; else it is a test server.
    if (sandbox) sandbox->setChecksNewDevices(AppConfig::shared().isProductionServer(server));
    {
        auto location = hv::StandInLocationService::installShared();
        auto position = hv::StandInLocationService::parsePosition(AppConfig::shared().location);
        location->setEnabled(position.has_value());
        location->setPosition(position);
    }

    hv::shell::launchApp();
    int status;
    if (scriptFile.is_open()) {
        status = shell.runScript(scriptFile);
    } else if (!script.empty() || !isatty(STDIN_FILENO)) {
        status = shell.runScript(std::cin);
    } else {
        status = shell.runInteractive();
    }
    hv::shell::shutdownApp();
    // A paced download still being sent must not hold the sandbox's threads.
    if (clock) clock->stopPacing();
    if (sandbox) sandbox->stop();
    return status;
}
