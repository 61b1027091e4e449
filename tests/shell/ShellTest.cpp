#include <gtest/gtest.h>

#include <optional>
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

// The till takes a code as written, or the one the screen shows after a caption; a
// caption the screen does not show stops the script, asking the till nothing.
TEST(Shell, TheTillTakesTheCodeShownAfterACaption) {
    test::KitApp app;
    app.form->welcome->setText("消費碼：480215573906");
    std::ostringstream out, err;
    shell::Shell shell(out, err);
    std::vector<std::vector<std::string>> asked;
    shell.setServerOperation([&asked](const std::string& name, const std::vector<std::string>& words) {
        asked.push_back(words);
        return std::optional<std::string>("till: " + name);
    });
    std::istringstream script("till pay 消費碼：\ntill use P5300002\n");
    EXPECT_EQ(shell.runScript(script), 0) << err.str();
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"pay", "480215573906"}, {"use", "P5300002"}}));
    std::istringstream missing("till refund 券碼01:\n");
    EXPECT_NE(shell.runScript(missing), 0);
    EXPECT_NE(err.str().find("nothing on the screen follows 券碼01:"), std::string::npos) << err.str();
    EXPECT_EQ(asked.size(), 2u);
}
