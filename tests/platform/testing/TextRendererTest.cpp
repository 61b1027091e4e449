#include <gtest/gtest.h>

#include "platform/testing/TextRenderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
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

TEST(TextRenderer, NamesWhatAPersonSeesAndNumbersOnlyWhatTakesTouches) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    screen->setTitle("資料");
    app.nav->pushViewController(screen, false);
    auto root = screen->view();
    int taps = 0;
    auto tap = [&taps] { return std::make_shared<TapGestureRecognizer>([&taps](GestureRecognizer&) { ++taps; }); };

    auto photo = std::make_shared<ImageView>(Image::named("head_photo@2x.png"));
    photo->setFrame({10, 10, 60, 60});
    photo->setAccessibilityIdentifier("headImageView");
    photo->setUserInteractionEnabled(true);
    photo->addGestureRecognizer(tap());
    root->addSubview(photo);

    auto area = std::make_shared<View>(Rect(100, 10, 40, 40));  // an area showing only a picture
    area->setAccessibilityIdentifier("weatherArea");
    area->addSubview(std::make_shared<ImageView>(Image::named("weather")));
    area->addGestureRecognizer(tap());
    root->addSubview(area);

    auto message = std::make_shared<Button>(Button::Type::Custom);
    message->setFrame({10, 100, 30, 30});
    message->setImage(Image::named("msg"));
    message->setAccessibilityIdentifier("msgBtn");
    root->addSubview(message);

    auto dot = std::make_shared<Button>(Button::Type::Custom);  // an indicator: shows, takes nothing
    dot->setFrame({10, 150, 8, 8});
    dot->setImage(Image::named("circle_indecator"));
    dot->setUserInteractionEnabled(false);
    root->addSubview(dot);

    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("] tap: picture head photo\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] tap: picture weather\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] button: picture msg\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npicture circle indecator\n"), std::string::npos) << text;  // no number
    for (const char* internal : {"headImageView", "weatherArea", "msgBtn", "(button)", "View"})
        EXPECT_EQ(text.find(internal), std::string::npos) << internal << "\n" << text;

    // A bare screen says plainly that it is not built.
    app.nav->pushViewController(std::make_shared<ViewController>(), false);
    EXPECT_NE(TextRenderer().render().text.find("(this screen is not built yet)"), std::string::npos);
}
