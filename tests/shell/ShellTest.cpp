#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "shell/Shell.h"
#include "tests/platform/testing/KitScreens.h"

using namespace hv;

// A script's echo shows what was typed, except into a secure field.
TEST(Shell, ScriptEchoMasksWhatIsTypedIntoSecureFields) {
    test::KitApp app;
    std::ostringstream out, err;
    shell::Shell shell(out, err);
    std::istringstream script("type userNo a0001\ntype 4 s3cret!\n");
    EXPECT_EQ(shell.runScript(script), 0) << err.str();
    EXPECT_EQ(app.form->password->text(), "s3cret!");  // typing replaces what the field held
    EXPECT_NE(out.str().find("> type userNo a0001\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("> type 4 •••••••\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("s3cret"), std::string::npos);
}

// Notes meant for the person show on the status line in the app's words; the screens'
// debug lines go to the log, never onto the screen.
TEST(Shell, NotesForThePersonShowOnTheStatusLineAndDebugLinesGoToTheLog) {
    test::KitApp app;
    std::ostringstream out, err;
    shell::Shell shell(out, err);
    std::vector<std::string> logged;
    shell.logTo([&logged](std::string_view line) { logged.emplace_back(line); });
    Log::notice("消息未注明日期，顯示2016-06-02的記錄");
    Log::notice("此功能尚未開放");
    Log::notice("text message to \x1b[2J138: code 1");  // what a person typed, control characters and all
    Log::line("Storyboard (Board) doesn't contain a view controller with identifier 'X'");
    Log::line("AnnounceDetailViewController: no cache file for x");
    shell.show();
    std::string shown = out.str();
    for (const char* note : {"status: 消息未注明日期，顯示2016-06-02的記錄\n", "status: 此功能尚未開放\n"})
        EXPECT_NE(shown.find(note), std::string::npos) << note << "\n" << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_NE(shown.find("status: text message to "), std::string::npos) << shown;
    for (const char* internal : {"Storyboard", "Board", "no cache file"})
        EXPECT_EQ(shown.find(internal), std::string::npos) << internal << "\n" << shown;
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "Storyboard (Board) doesn't contain a view controller with identifier 'X'",
                          "AnnounceDetailViewController: no cache file for x"}));
    EXPECT_EQ(err.str(), "");
}
