// hv-sandbox: the stand-in campus server as a program of its own.
#include "platform/core/Log.h"
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "sandbox/Sandbox.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

int usage(std::ostream& out, int status) {
    out << "usage: hv-sandbox [--port N] [--data DIR] [--sessions FILE] [--production]\n"
           "  --port N        listen on 127.0.0.1:N (default: a free port, printed at start)\n"
           "  --data DIR      answer from the data folder DIR (default: HV_SANDBOX_DATA, else the\n"
           "                  source tree's sandbox/data)\n"
           "  --sessions FILE keep the sessions in FILE, and the known devices and the accounts'\n"
           "                  changes beside it, so that they outlast a restart\n"
           "  --production    play the production server: every phone an account has not logged\n"
           "                  in from (its first too) logs in with a text-message code (hv offers\n"
           "                  its field with HV_PRODUCTION_HOST=127.0.0.1); else, as a test\n"
           "                  server, it asks none\n"
           "Each request is logged on standard error; Ctrl-C stops the server.\n";
    return status;
}

// An error in the command line: named on its own line above the usage.
int badUsage(const std::string& message) {
    std::cerr << "hv-sandbox: " << message << "\n";
    return usage(std::cerr, 2);
}
}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::filesystem::path data = hv::sandbox::Sandbox::defaultDataDir();
    std::filesystem::path sessions;
    bool production = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            return usage(std::cout, 0);
        } else if (arg == "--production") {
            production = true;
        } else if (arg == "--port" || arg == "--data" || arg == "--sessions") {
            if (!hasValue || !*argv[i + 1]) return badUsage(arg + " needs a value");
            std::string value = argv[++i];
            if (arg == "--port") {
                char* end = nullptr;
                long number = std::strtol(value.c_str(), &end, 10);
                if (!end || *end || number < 0 || number > 65535)
                    return badUsage("--port takes a number from 0 to 65535, not '" + value + "'");
                port = static_cast<int>(number);
            } else if (arg == "--data") {
                data = value;
            } else {
                sessions = value;  // kept there, as hv keeps them in its home
            }
        } else {
            return badUsage("unknown option '" + arg + "'");
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(data, ec)) {
        std::cerr << "hv-sandbox: no data folder at " << data.string() << "\n";
        return 1;
    }
    // The text messages the server "sends" (login and change codes) are shown where its
    // requests are, so a phone against it can be given its code.
    hv::Log::setNoticeSink([](std::string_view text) { std::cerr << "hv-sandbox: " << text << std::endl; });
    hv::sandbox::Sandbox sandbox(data);
    sandbox.setChecksNewDevices(production);
    if (!sessions.empty()) sandbox.keepSessionsIn(sessions);
    if (!sandbox.start(port)) {
        std::cerr << "hv-sandbox: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "hv-sandbox listening on " << sandbox.origin() << " (data " << sandbox.dataDir().string()
              << ")" << std::endl;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A server run on its own is logged into: its key pair, made at the first login it
    // would take a few hundred milliseconds of it, is made while nobody waits.
    std::thread keys([&sandbox] { sandbox.prepareKeyPair(); });
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    keys.join();
    sandbox.stop();
    return 0;
}
