#include <gtest/gtest.h>

#include <sstream>

#include "shell/Shell.h"
#include "tests/platform/testing/KitScreens.h"

using namespace hv;

// A script's echo shows what was typed, except into a secure field.
TEST(Shell, ScriptEchoMasksWhatIsTypedIntoSecureFields) {
    test::KitApp app;
    std::ostringstream out, err;
    shell::Shell shell(out, err);
    std::istringstream script("type userNo a0001\ntype 3 s3cret!\n");
    EXPECT_EQ(shell.runScript(script), 0) << err.str();
    EXPECT_EQ(app.form->password->text(), "s3cret!");  // typing replaces what the field held
    EXPECT_NE(out.str().find("> type userNo a0001\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("> type 3 •••••••\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("s3cret"), std::string::npos);
}
