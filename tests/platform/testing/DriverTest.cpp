#include <gtest/gtest.h>

#include "platform/testing/Driver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "tests/platform/testing/KitScreens.h"

using namespace hv;

TEST(Driver, TypingGoesThroughTheFieldsDelegate) {
    test::KitApp app;
    Driver driver;
    auto code = app.form->code;

    ActionResult typed = driver.type("code", "12a345");
    EXPECT_TRUE(typed.ok);
    EXPECT_EQ(code->text(), "1234");  // the letter and the fifth digit were refused
    EXPECT_EQ(typed.message, "the field took 4 of 6 characters");
    EXPECT_TRUE(code->isEditing());

    EXPECT_TRUE(driver.pressReturn("code"));
    EXPECT_EQ(app.form->rule->returns, 1);
    EXPECT_TRUE(driver.clear(code));
    EXPECT_EQ(code->text(), "");

    // By number from the last rendering: [3] is the employee-number field.
    driver.render();
    EXPECT_TRUE(driver.type(3, "a0001 "));
    EXPECT_EQ(app.form->userNo->text(), "a0001 ");
    EXPECT_FALSE(code->isEditing());  // the first field gave up editing
}

TEST(Driver, SaysWhyAnElementCannotBeUsed) {
    test::KitApp app;
    Driver driver;
    driver.render();
    app.form->login->setEnabled(false);

    struct Case {
        Driver::Target target;
        std::string why;
    } cases[] = {
        {Driver::Target("login"), "[6] '登錄' is disabled"},
        {Driver::Target("hidden"), "'hidden' is hidden"},
        {Driver::Target("沒有"), "no element '沒有' on the screen"},
        {Driver::Target(99), "no element [99] on the screen"},
        {Driver::Target(7), "[7] '' is a list: tap one of its rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.describe());
        ActionResult r = driver.tap(c.target);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.why);
    }
    EXPECT_EQ(app.form->logins, 0);
    EXPECT_FALSE(driver.type("login", "x").ok);
    EXPECT_EQ(driver.type("歡迎使用", "x").message, "no element '歡迎使用' on the screen");

    app.form->login->setEnabled(true);
    EXPECT_TRUE(driver.tap("登錄"));  // the button's title finds it too
    EXPECT_EQ(app.form->logins, 1);
}

TEST(Driver, WorksTablesAlertsTabsAndTheBackButton) {
    test::KitApp app;
    Driver driver;

    EXPECT_TRUE(driver.tap("梨 · 水果"));
    EXPECT_TRUE(driver.tapRow(Driver::Target(), 1, 0));
    EXPECT_EQ(app.form->selected, (std::vector<std::string>{"梨", "白菜"}));
    EXPECT_FALSE(driver.tapRow(Driver::Target(), 1, 5).ok);

    EXPECT_TRUE(driver.swipeDelete("蘋果 · 水果"));
    EXPECT_EQ(app.form->rows[0], std::vector<std::string>{"梨"});
    EXPECT_EQ(driver.swipeDelete("白菜").message, "[9] '白菜' cannot be deleted");

    int clicked = -1;
    auto alert = std::make_shared<AlertView>("確認", "", "取消", std::vector<std::string>{"好"},
                                             [&](AlertView&, int i) { clicked = i; });
    alert->show();
    EXPECT_TRUE(driver.tapAlertButton("好"));
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(driver.tapAlertButton(0).ok);  // the alert has closed

    EXPECT_TRUE(driver.selectTab(1));
    EXPECT_EQ(app.tabs->selectedIndex(), 1u);
    EXPECT_FALSE(driver.goBack().ok);
    EXPECT_TRUE(driver.selectTab(0));
    EXPECT_TRUE(driver.goBack());
    driver.advance(1.0);  // the animated pop ends
    EXPECT_EQ(app.nav->viewControllers().size(), 1u);
    EXPECT_EQ(driver.screen(), "== 首頁 ==\ntabs: [1] *首頁* | [2] 我的 (3)\n");
}

TEST(Driver, PullsToRefreshAndScrollsToTheEndToLoadMore) {
    test::KitApp app;
    Driver driver;
    int refreshed = 0, loaded = 0;
    auto header = RefreshHeader::attach(app.form->table, [&] { ++refreshed; });
    auto footer = RefreshFooter::attach(app.form->table, [&] { ++loaded; });

    EXPECT_TRUE(driver.pull());
    EXPECT_EQ(refreshed, 1);
    EXPECT_NE(driver.screen().find("  (" + header->currentTitle() + ")\n"), std::string::npos) << driver.screen();
    header->endRefreshing();

    EXPECT_TRUE(driver.loadMore(7));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(driver.pull("登錄").message, "[6] '登錄' is not a table");
}

TEST(Driver, ATextTakesTheOneElementShowingPartOfIt) {
    test::KitApp app;
    Driver driver;
    // "蘋果" is only part of the row "蘋果 · 水果".
    ASSERT_TRUE(driver.tap("蘋果").ok);
    EXPECT_EQ(app.form->selected, (std::vector<std::string>{"蘋果"}));
    // Part of two rows: nothing is tapped, and the message names both.
    auto twice = driver.tap("水果");
    EXPECT_FALSE(twice.ok);
    EXPECT_NE(twice.message.find("several elements"), std::string::npos) << twice.message;
    EXPECT_EQ(app.form->selected.size(), 1u);
}
