/*
 * Runs the sandbox as a child process with its standard output on a pipe; start blocks on the
 * first line printed and cuts the address out of it. Both ways of stopping go through end, which
 * signals the child, waits for it and clears the state, so a further call does nothing.
 */
#include "tests/shell/SandboxProgram.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace hv::test {

std::string SandboxProgram::start(const Options& options) {
    stop();
    std::vector<std::string> words{HV_SANDBOX_PROGRAM, "--port", "0"};
    words.insert(words.end(), options.flags.begin(), options.flags.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_ = fork();
    if (pid_ == 0) {
        if (!options.errors.empty())
            if (FILE* err = std::fopen(options.errors.c_str(), options.appendErrors ? "a" : "w"))
                dup2(fileno(err), STDERR_FILENO);
        if (!options.smsCode.empty()) setenv("HV_SANDBOX_SMS_CODE", options.smsCode.c_str(), 1);
        if (options.fileSizeLimit > 0) {
            // An ignored signal stays ignored across execv; by default SIGXFSZ would end the
            // program instead of letting the write fail.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = options.fileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(HV_SANDBOX_PROGRAM, argv.data());
        _exit(127);
    }
    // The parent must drop its write end, or the read below would never see end of file when the
    // child dies before finishing a line.
    close(out[1]);
    // "hv-sandbox listening on http://127.0.0.1:N (data ...)"
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto at = line.find("http://");
    origin_ = at == std::string::npos ? std::string() : line.substr(at, line.find(' ', at) - at);
    return origin_.empty() ? "not listening: '" + line + "'" : std::string();
}

void SandboxProgram::stop() { end(SIGTERM); }

void SandboxProgram::killOutright() { end(SIGKILL); }

void SandboxProgram::end(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    origin_.clear();
}

}  // namespace hv::test
