/*
 * Feeds raw terminal bytes to a LineEditor as plain strings and checks what comes back: the echo
 * that feed returns, the finished lines that nextLine hands out, and the typing and atEnd flags. A
 * table covers how keys become lines; two more tests pin the exact echo and the end of input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/LineEditor.h"

namespace {

using hv::shell::LineEditor;

struct EditCase {
    const char* name;
    std::vector<std::string> chunks;  // as read from the terminal, one read each
    std::vector<std::string> lines;   // the lines entered
    bool typing;                      // a line is left half typed
};

TEST(LineEditor, TurnsKeysIntoLines) {
    // In the wide character row three erases take 的, 我 and the space, leaving "tab", so the 1
    // makes "tab1"; erasing byte by byte would take 的 alone.
    const EditCase cases[] = {
        {"plain line", {"tap 1\n"}, {"tap 1"}, false},
        {"split over reads", {"ta", "p 1", "\n"}, {"tap 1"}, false},
        {"two lines in one read", {"wait 1\nshow\n"}, {"wait 1", "show"}, false},
        {"carriage return and line feed are one enter", {"show\r\n", "\n"}, {"show", ""}, false},
        {"return split from its line feed", {"show\r", "\nback\r"}, {"show", "back"}, false},
        {"backspace takes a whole wide character", {"tab 我的", "\x7f", "\x7f\x7f", "1\n"}, {"tab1"}, false},
        {"backspace on an empty line", {"\x08\x08ok\n"}, {"ok"}, false},
        {"ctrl-u clears the line", {"tap Nowhere\x15", "back\n"}, {"back"}, false},
        {"arrow keys are dropped", {"ta\x1b[D\x1b[Ap\x1bOB 2\n"}, {"tap 2"}, false},
        {"other control bytes are dropped, tab is a space", {"ty\x01pe\t1 x\n"}, {"type 1 x"}, false},
        {"half a line stays", {"wait 1\nsho"}, {"wait 1"}, true},
    };
    for (const auto& c : cases) {
        LineEditor editor("> ");
        for (const auto& chunk : c.chunks) editor.feed(chunk);
        std::vector<std::string> lines;
        while (auto line = editor.nextLine()) lines.push_back(*line);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(editor.typing(), c.typing) << c.name;
        EXPECT_FALSE(editor.atEnd()) << c.name;
    }
}

TEST(LineEditor, EchoesWhatIsTypedAndRedrawsAfterAnErase) {
    LineEditor editor("> ");
    EXPECT_EQ(editor.feed("tab 我"), "tab 我");
    // The wide character goes in one step and the line is written again.
    EXPECT_EQ(editor.feed("\x7f"), "\r\x1b[K> tab ");
    EXPECT_EQ(editor.feed("1\n"), "1\n");
    // One read gives one echo: x, then the redrawn empty prompt for ctrl-u, then y and the line
    // end.
    EXPECT_EQ(editor.feed("x\x15y\n"), "x\r\x1b[K> y\n");
}

TEST(LineEditor, CtrlDEndsInputOnlyOnAnEmptyLine) {
    LineEditor editor("> ");
    // Ctrl-D behind "sho" neither ends the input nor drops the text: the w still completes "show",
    // which stays readable after the end.
    editor.feed("sho\x04");
    EXPECT_FALSE(editor.atEnd());
    editor.feed("w\n\x04");
    EXPECT_TRUE(editor.atEnd());
    EXPECT_EQ(editor.nextLine(), "show");
}

}  // namespace
