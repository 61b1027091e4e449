#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/Driver.h"
#include "shell/Command.h"

namespace hv::shell {

// The terminal front end's loop: prints the screen, reads commands, and works the app
// through the Driver. Scripts stop at the first command that cannot be carried out.
class Shell {
public:
    Shell(std::ostream& out, std::ostream& err);
    ~Shell();

    // Carries one command out; false when it could not be (the reason is printed).
    // Sets `quit` on "quit".
    bool execute(const Command& command);
    ActionResult openAttachmentDemo(const std::string& variant);
    bool quitRequested() const { return quit_; }
    // Sends the app's log lines to `file` instead of standard error (hv's own messages
    // stay there); notes for the person keep to the status line.
    void logTo(std::function<void(std::string_view)> file);
    // How `till` reaches the built-in sandbox's operations (none with another server).
    using ServerOperation =
        std::function<std::optional<std::string>(const std::string& name, const std::vector<std::string>& words)>;
    void setServerOperation(ServerOperation operation) { serverOperation_ = std::move(operation); }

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
    // A tab or alert button by the number the screen shows, else by its title.
    ActionResult tapShown(const std::string& target, ScreenElement::Kind kind, const char* what);
    ActionResult typeReplacing(const std::string& target, const std::string& text);
    ActionResult goBack();
    // A remote notification with the JSON payload `payload`, delivered as the platform does.
    ActionResult push(const std::string& payload);
    ActionResult drag(const std::string& from, const std::string& to);
    // `more` (toward the end) and `pull` on list `target` (empty: the first list).
    ActionResult dragList(const std::string& target, bool towardEnd);
    // Lets the work of the present moment finish: answers arrive, due timers fire.
    void finishMoment();
    // The notes a person must see (a text-message code, a screen that is not built
    // yet), printed as status lines under the screen.
    void printStatus();
    void noteMediaTimes();

    ServerOperation serverOperation_;
    struct StatusFeed;
    std::shared_ptr<StatusFeed> status_;
    // Presents the widget gallery over the top screen, opened at `name` when given.
    // The code a `till` command names: the word itself, or, for a caption ("消費碼："),
    // the letters and digits that follow it on the screen (empty when none do).
    std::string tillCode(const std::string& word);
    ActionResult openGallery(const std::string& name);
    ActionResult openScreen(const std::string& board, const std::string& identifier,
                            const std::vector<std::pair<std::string, std::string>>& values);
    // The script line as echoed: what is typed into a secure field is masked.
    std::string echoed(const std::string& line, const Command& command);

    std::ostream& out_;
    std::ostream& err_;
    Driver driver_;
    std::string lastScreen_;
    bool quit_ = false;
    bool interactive_ = false;
    bool showAll_ = false;  // the next screen prints every row of its lists
};

}  // namespace hv::shell
