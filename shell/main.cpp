// hv: the campus client in a terminal. Without a server address it runs the stand-in
// server inside the process on a free loopback port.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "core/AppConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/UserDefaults.h"
#include "sandbox/Sandbox.h"
#include "shell/AppLaunch.h"
#include "shell/Shell.h"

namespace {

// The sandbox keeps its sessions beside the app's files, so a session saved in the
// home outlasts a restart. A home the app has not used yet gets a session of the first
// demo account; a used home keeps what it has (a valid session, or none after a
// logout); a session the sandbox no longer knows is replaced by the demo one.
void adoptSandboxSession(hv::sandbox::Sandbox& sandbox, bool loggedOut) {
    namespace fs = std::filesystem;
    sandbox.keepSessionsIn(fs::path(hv::Folders::home()) / "sandbox-sessions.json");
    auto& defaults = hv::UserDefaults::standard();
    bool usedHome = fs::exists(fs::path(hv::Folders::preferences()) / "defaults.json");
    std::string saved = defaults.stringForKey("inNetToken").value_or("");
    if (loggedOut || sandbox.accounts().all().empty()) {
        defaults.removeObjectForKey("inNetToken");
    } else if (!saved.empty() && !sandbox.sessionUser(saved).empty()) {
        return;
    } else if (!usedHome || !saved.empty()) {
        defaults.setString("inNetToken", sandbox.issueSession(sandbox.accounts().all().front().userNo));
    }
    defaults.synchronize();
}

int usage(std::ostream& out, int status) {
    out << "usage: hv [--server URL] [--home DIR] [--script FILE] [--logged-out]\n"
           "  --server URL   use this campus server (default: HV_SERVER, else \"server\" of config.json\n"
           "                 in the home, else the built-in sandbox)\n"
           "  --logged-out   with the sandbox, start without a session\n"
           "  --home DIR     keep the app's files in DIR (sets HV_HOME)\n"
           "  --script FILE  run the commands of FILE, printing each screen; '-' reads standard input\n"
           "Without --script, commands come from the terminal, or from standard input when it is not one.\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string server, home, script;
    bool loggedOut = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return !into.empty();
        };
        if (arg == "--server") {
            if (!value(server)) return usage(std::cerr, 2);
        } else if (arg == "--home") {
            if (!value(home)) return usage(std::cerr, 2);
        } else if (arg == "--script") {
            if (!value(script)) return usage(std::cerr, 2);
        } else if (arg == "--logged-out") {
            loggedOut = true;
        } else if (arg == "--help" || arg == "-h") {
            return usage(std::cout, 0);
        } else {
            return usage(std::cerr, 2);
        }
    }
    if (!home.empty()) setenv("HV_HOME", home.c_str(), 1);

    hv::RunLoop::main().adoptCurrentThread();
    if (server.empty()) server = AppConfig::configuredServer().value_or("");
    std::unique_ptr<hv::sandbox::Sandbox> sandbox;
    if (server.empty()) {
        sandbox = std::make_unique<hv::sandbox::Sandbox>();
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
    }
    setenv("HV_SERVER", server.c_str(), 1);

    hv::shell::launchApp();
    hv::shell::Shell shell(std::cout, std::cerr);
    int status;
    if (!script.empty() && script != "-") {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "hv: cannot read " << script << "\n";
            status = 1;
        } else {
            status = shell.runScript(in);
        }
    } else if (!script.empty() || !isatty(STDIN_FILENO)) {
        status = shell.runScript(std::cin);
    } else {
        status = shell.runInteractive();
    }
    hv::shell::shutdownApp();
    if (sandbox) sandbox->stop();
    return status;
}
