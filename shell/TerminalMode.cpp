/*
 * Switches a terminal to unbuffered, unechoed input and back. The constructor saves the settings
 * in globals the signal handler can reach, and the destructor restores from them. They hold one
 * terminal, so one object at a time can be active.
 */
#include "shell/TerminalMode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace hv::shell {

namespace {
// Read by the signal handler, so plain data set before it is installed.
termios gSavedTerminal;
volatile sig_atomic_t gSavedFd = -1;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction gPreviousActions[sizeof kEndingSignals / sizeof kEndingSignals[0]];

// The signal is blocked while its handler runs, so the raised one takes effect on return, ending
// the process by that signal.
void restoreTerminalAndEnd(int sig) {
    if (gSavedFd >= 0) ::tcsetattr(gSavedFd, TCSANOW, &gSavedTerminal);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
}  // namespace

TerminalMode::TerminalMode(int fd) : fd_(fd) {
    // A second object stops before tcgetattr, which would overwrite the saved settings with the
    // changed ones.
    if (!::isatty(fd) || gSavedFd >= 0 || ::tcgetattr(fd, &gSavedTerminal) != 0) return;
    termios keys = gSavedTerminal;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    gSavedFd = fd;
    struct sigaction action {};
    action.sa_handler = restoreTerminalAndEnd;
    sigemptyset(&action.sa_mask);
    // Handlers precede the mode change, so a signal in between still restores the terminal.
    for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
        ::sigaction(kEndingSignals[i], &action, &gPreviousActions[i]);
    active_ = ::tcsetattr(fd, TCSANOW, &keys) == 0;
    if (!active_) {
        for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
            ::sigaction(kEndingSignals[i], &gPreviousActions[i], nullptr);
        gSavedFd = -1;
    }
}

TerminalMode::~TerminalMode() {
    if (!active_) return;
    ::tcsetattr(fd_, TCSANOW, &gSavedTerminal);
    // Handlers go only after the settings are back.
    for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
        ::sigaction(kEndingSignals[i], &gPreviousActions[i], nullptr);
    gSavedFd = -1;
}

}  // namespace hv::shell
