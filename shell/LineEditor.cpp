#include "shell/LineEditor.h"

namespace hv::shell {

namespace {
constexpr char kCtrlD = 0x04;
constexpr char kCtrlU = 0x15;
constexpr char kEsc = 0x1b;
constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7f;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string LineEditor::feed(std::string_view bytes) {
    std::string echo;
    bool redraw = false;  // the line is written again whole (after an erase)
    for (char c : bytes) {
        if (escape_ == Escape::Start) {
            escape_ = (c == '[' || c == 'O') ? Escape::Sequence : Escape::None;
            continue;
        }
        if (escape_ == Escape::Sequence) {
            if (c >= 0x40 && c <= 0x7e) escape_ = Escape::None;  // the sequence's final byte
            continue;
        }
        bool lineFeedAfterReturn = afterReturn_ && c == '\n';
        afterReturn_ = c == '\r';
        if (lineFeedAfterReturn) continue;  // "\r\n" is one Enter
        if (c == '\r' || c == '\n') {
            if (redraw) echo += "\r\x1b[K" + prompt_ + line_;
            redraw = false;
            echo += "\n";
            done_.push_back(std::move(line_));
            line_.clear();
        } else if (c == kBackspace || c == kDelete) {
            // A whole character goes, however many bytes it took.
            while (!line_.empty() && isContinuationByte(line_.back())) line_.pop_back();
            if (!line_.empty()) line_.pop_back();
            redraw = true;
        } else if (c == kCtrlU) {
            line_.clear();
            redraw = true;
        } else if (c == kCtrlD) {
            if (line_.empty()) atEnd_ = true;
        } else if (c == kEsc) {
            escape_ = Escape::Start;
        } else if (c == '\t' || static_cast<unsigned char>(c) >= 0x20) {
            char kept = c == '\t' ? ' ' : c;
            line_ += kept;
            if (!redraw) echo += kept;
        }
    }
    // Wide characters take two columns: the line is written again rather than
    // stepped back over.
    if (redraw) echo += "\r\x1b[K" + prompt_ + line_;
    return echo;
}

std::optional<std::string> LineEditor::nextLine() {
    if (done_.empty()) return std::nullopt;
    std::string line = std::move(done_.front());
    done_.pop_front();
    return line;
}

}  // namespace hv::shell
