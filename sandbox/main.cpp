// hv-sandbox: the stand-in campus server as a program of its own.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "sandbox/Sandbox.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

int usage() {
    std::cerr << "usage: hv-sandbox [--port N] [--data DIR] [--sessions FILE]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::filesystem::path data = hv::sandbox::Sandbox::defaultDataDir();
    std::filesystem::path sessions;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (!end || *end || value < 0 || value > 65535) return usage();
            port = static_cast<int>(value);
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--sessions" && i + 1 < argc) {
            sessions = argv[++i];  // kept there, as hv keeps them in its home
        } else {
            return usage();
        }
    }
    hv::sandbox::Sandbox sandbox(data);
    if (!sessions.empty()) sandbox.keepSessionsIn(sessions);
    if (!sandbox.start(port)) return 1;
    std::cout << "hv-sandbox listening on " << sandbox.origin() << " (data " << sandbox.dataDir().string()
              << ")" << std::endl;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sandbox.stop();
    return 0;
}
