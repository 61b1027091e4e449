#pragma once

namespace hv::shell {

// While it lives, the terminal on `fd` hands over each key as it is pressed, without
// echoing it (the shell's LineEditor echoes); Ctrl-C and the other signal keys still
// work. The settings are put back when it ends, and also when the program is ended
// by SIGINT, SIGTERM, SIGHUP or SIGQUIT meanwhile. Does nothing when `fd` is not a
// terminal.
class TerminalMode {
public:
    explicit TerminalMode(int fd);
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    bool active() const { return active_; }

private:
    int fd_;
    bool active_ = false;
};

}  // namespace hv::shell
