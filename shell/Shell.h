#pragma once
#include <iosfwd>
#include <string>

#include "platform/testing/Driver.h"
#include "shell/Command.h"

namespace hv::shell {

// The terminal front end's loop: prints the screen, reads commands, and works the app
// through the Driver. Scripts stop at the first command that cannot be carried out.
class Shell {
public:
    Shell(std::ostream& out, std::ostream& err);

    // Carries one command out; false when it could not be (the reason is printed).
    // Sets `quit` on "quit".
    bool execute(const Command& command);
    ActionResult openAttachmentDemo(const std::string& variant);
    bool quitRequested() const { return quit_; }

    // Prints the screen (after letting pending work and requests finish).
    void show();
    // Runs each line of `in`, echoing it and printing the screen after it. Returns the
    // exit status: 0 when every command was carried out, 1 otherwise.
    int runScript(std::istream& in);
    // Reads commands from the terminal while the real run loop keeps turning, so
    // timers fire and answers arrive between keystrokes; the screen is printed again
    // whenever it changes.
    int runInteractive();

private:
    void report(const ActionResult& result);
    // Presents the widget gallery over the top screen, opened at `name` when given.
    ActionResult openGallery(const std::string& name);

    std::ostream& out_;
    std::ostream& err_;
    Driver driver_;
    std::string lastScreen_;
    bool quit_ = false;
};

}  // namespace hv::shell
