#pragma once
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace hv::shell {

// The line being typed at the interactive prompt. The terminal's own line editing is
// switched off (TerminalMode) so that the shell knows when a person is in the middle
// of a line and prints nothing into it; this does the little editing a prompt needs:
// typing (UTF-8 passes through), backspace by character, Ctrl-U to clear the line,
// Enter, and Ctrl-D on an empty line for the end of input. Escape sequences (arrow
// keys) and other control bytes are dropped.
class LineEditor {
public:
    explicit LineEditor(std::string prompt) : prompt_(std::move(prompt)) {}

    // Takes bytes as they come from the terminal; returns what to write back so the
    // person sees the line as it now stands.
    std::string feed(std::string_view bytes);

    // The next finished line, oldest first.
    std::optional<std::string> nextLine();
    // Part of a line has been typed and not yet entered.
    bool typing() const { return !line_.empty(); }
    // Ctrl-D was pressed on an empty line.
    bool atEnd() const { return atEnd_; }

private:
    enum class Escape { None, Start, Sequence };
    std::string prompt_;
    std::string line_;
    std::deque<std::string> done_;
    Escape escape_ = Escape::None;
    bool afterReturn_ = false;
    bool atEnd_ = false;
};

}  // namespace hv::shell
