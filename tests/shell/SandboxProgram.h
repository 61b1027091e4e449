#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace hv::test {

// hv-sandbox run as a program of its own on a free port, as a person starts it: stopped
// (SIGTERM) when it goes, or killed outright (SIGKILL: it writes nothing more) when a
// test says so.
class SandboxProgram {
public:
    struct Options {
        std::vector<std::string> flags;  // after "--port 0"
        std::string errors;              // a file for what it prints on standard error (else the test's own)
        bool appendErrors = false;       // add to that file instead of starting it anew
        std::string smsCode;             // the code its text messages carry (else a random one)
        // The bytes it may write into any one file (0: no limit), past which a write fails
        // as on a full disk: SIGXFSZ is ignored.
        unsigned long fileSizeLimit = 0;
    };

    SandboxProgram() = default;
    ~SandboxProgram() { stop(); }
    SandboxProgram(const SandboxProgram&) = delete;
    SandboxProgram& operator=(const SandboxProgram&) = delete;

    // Starts it and waits until it listens: empty then, else what it printed first.
    std::string start(const Options& options);
    void stop();
    void killOutright();
    // "http://127.0.0.1:N" while it listens.
    const std::string& origin() const { return origin_; }

private:
    void end(int signal);

    pid_t pid_ = -1;
    std::string origin_;
};

}  // namespace hv::test
