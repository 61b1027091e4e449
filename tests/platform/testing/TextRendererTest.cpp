#include <gtest/gtest.h>

#include "platform/testing/TextRenderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/platform/testing/KitScreens.h"

using namespace hv;

TEST(TextRenderer, PrintsASmallScreenWithNumbersInReadingOrder) {
    test::KitApp app;
    auto overlay = ProgressOverlay::showHUDAddedTo(app.window, false);
    overlay->setLabelText("登陸中,請稍後...");
    auto alert = std::make_shared<AlertView>("短信服務", "状态码：1", "確定", std::vector<std::string>{"重試"},
                                             AlertView::Handler{});
    alert->show();

    Rendering r = TextRenderer().render();
    EXPECT_EQ(r.text,
              "== [1] < 首頁 | 登錄 | [2] 註冊 ==\n"
              "歡迎使用\n"
              "[3] field: (工號)\n"
              "[4] field: \"•••\"\n"
              "[5] field: (驗證碼)\n"
              "[6] button: 登錄\n"
              "[7] table\n"
              "  -- 水果 --\n"
              "  [8] 蘋果 · 水果 >\n"
              "  [9] 梨 · 水果 >\n"
              "  -- 蔬菜 --\n"
              "  [10] 白菜\n"
              "  -- 共3項 --\n"
              "overlay: 登陸中,請稍後... (busy)\n"
              "alert: 短信服務\n"
              "  状态码：1\n"
              "  [11] 確定\n"
              "  [12] 重試\n"
              "tabs: [13] *首頁* | [14] 我的 (3)\n");
    ASSERT_EQ(r.elements.size(), 14u);
    EXPECT_EQ(r.element(9)->kind, ScreenElement::Kind::Row);
    EXPECT_EQ(r.element(9)->text, "梨 · 水果");
    EXPECT_EQ(r.element(9)->indexPath, IndexPath::forRow(1, 0));
    EXPECT_EQ(r.element(12)->index, 1u);
    EXPECT_EQ(r.element(14)->kind, ScreenElement::Kind::Tab);

    // The same tree prints the same text; a change shows in the next rendering.
    EXPECT_EQ(TextRenderer().render().text, r.text);
    alert->tapButtonAtIndex(0);
    overlay->hide(false);
    app.form->login->setEnabled(false);
    app.form->login->setSelected(true);
    app.form->userNo->setText("a0001");
    std::string again = TextRenderer().render().text;
    EXPECT_NE(again.find("[3] field: \"a0001\"\n"), std::string::npos) << again;
    EXPECT_NE(again.find("[6] button: 登錄 (disabled) (selected)\n"), std::string::npos) << again;
    EXPECT_EQ(again.find("alert:"), std::string::npos);
    EXPECT_EQ(again.find("overlay:"), std::string::npos);
}

TEST(TextRenderer, HidesTheTabBarAndBackButtonWhereTheScreenSaysSo) {
    test::KitApp app;
    auto detail = std::make_shared<ViewController>();
    detail->setTitle("詳情");
    detail->setHidesBottomBarWhenPushed(true);
    detail->navigationItem().setHidesBackButton(true);
    app.nav->pushViewController(detail, false);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(TextRenderer().render().text, "== 詳情 ==\n");
}

// Server text reaches the terminal only as visible characters: no escape sequence,
// carriage return or C1 control gets through.
TEST(TextRenderer, ControlCharactersInTextsAreShownEscaped) {
    test::KitApp app;
    app.form->setTitle("\x1b]0;owned\x07登錄");
    app.form->welcome->setText("\x1b[31mred\rover\x7f \xc2\x9b" "2J\tend");
    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("| \\x1b]0;owned\\x07登錄 |"), std::string::npos) << text;
    EXPECT_NE(text.find("\\x1b[31mred\\x0dover\\x7f \\u009b2J\tend\n"), std::string::npos) << text;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\n' || c == '\t') << int(u);
        EXPECT_NE(u, 0x7f);
    }
    EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos);
}
