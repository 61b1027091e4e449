/*
 * Builds a complete, settled app in one constructor, so a test can render or drive it straight
 * away. The shared loop, application and screen state is reset first; then the window is shown,
 * the form is pushed and the loop runs until idle. The form's table takes its rows from one nested
 * vector, which a deletion shortens, while taps, returns and selections land in public members for
 * tests to read. Titles, frames and sample texts matter: the renderer test compares the whole
 * printed screen literally.
 */
#pragma once
// A small app for the renderer and driver tests: a tab bar whose first tab is a
// navigation stack holding a list screen with a pushed form on top.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace hv::test {

// Digits only, at most four: the rule typing must go through.
struct CodeRule : TextFieldDelegate {
    // Refuses the whole edit if one character is no digit, so "12a" adds nothing. The replaced
    // stretch is subtracted before the new text is added: with "1234", typing over one digit gives
    // 4 - 1 + 1 = 4 and passes, while appending gives 4 - 0 + 1 = 5 and is refused. Deleting
    // inserts an empty string and skips the loop.
    bool shouldChangeCharactersInRange(TextField& f, Range range, const std::string& s) override {
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return f.text().size() - range.length + s.size() <= 4;
    }
    int returns = 0;
    bool textFieldShouldReturn(TextField&) override { ++returns; return true; }
};

class FormScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    // The views are null until viewDidLoad has made them.
    std::shared_ptr<Label> welcome;
    std::shared_ptr<TextField> userNo, password, code;
    std::shared_ptr<Button> login, hiddenButton;
    std::shared_ptr<TableView> table;
    std::shared_ptr<CodeRule> rule = std::make_shared<CodeRule>();
    // The outer index is the section, the inner one the row.
    std::vector<std::vector<std::string>> rows{{"蘋果", "梨"}, {"白菜"}};
    // Holds the row's text rather than its index path, so a later deletion does not change what
    // was recorded.
    std::vector<std::string> selected;
    int logins = 0, registrations = 0;

    // Needs the screen to be owned by a shared_ptr already, since shared_from_this throws
    // otherwise.
    void viewDidLoad() override {
        setTitle("登錄");
        navigationItem().setRightBarButtonItem(
            BarButtonItem::withTitle("註冊", BarButtonItem::Style::Plain, [this](BarButtonItem&) { ++registrations; }));
        welcome = std::make_shared<Label>(Rect(15, 70, 345, 21));
        welcome->setText("歡迎使用");
        userNo = std::make_shared<TextField>(Rect(15, 100, 345, 30));
        userNo->setPlaceholder("工號");
        userNo->setAccessibilityIdentifier("userNo");
        password = std::make_shared<TextField>(Rect(15, 140, 200, 30));
        password->setSecureTextEntry(true);
        password->setText("abc");
        // Shares y = 140 with the password field, which ends at 15 + 200 = 215, so the two print
        // on one line.
        code = std::make_shared<TextField>(Rect(225, 140, 135, 30));
        code->setPlaceholder("驗證碼");
        code->setAccessibilityIdentifier("code");
        code->setDelegate(rule);
        login = std::make_shared<Button>();
        login->setFrame(Rect(15, 180, 345, 40));
        login->setTitle("登錄");
        login->setAccessibilityIdentifier("login");
        login->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++logins; });
        hiddenButton = std::make_shared<Button>();
        hiddenButton->setFrame(Rect(15, 225, 100, 30));
        hiddenButton->setTitle("隱藏");
        hiddenButton->setAccessibilityIdentifier("hidden");
        hiddenButton->setHidden(true);
        table = std::make_shared<TableView>(Rect(0, 260, 375, 358), TableView::Style::Plain);
        table->setDataSource(std::static_pointer_cast<TableViewDataSource>(
            std::dynamic_pointer_cast<FormScreen>(shared_from_this())));
        table->setDelegate(std::static_pointer_cast<TableViewDelegate>(
            std::dynamic_pointer_cast<FormScreen>(shared_from_this())));
        for (auto v : std::vector<ViewPtr>{welcome, userNo, password, code, login, hiddenButton, table})
            view()->addSubview(v);
        // Comes after the data source is set, as the rows are read through it.
        table->reloadData();
    }

    std::size_t numberOfSectionsInTableView(TableView&) override { return rows.size(); }
    std::size_t numberOfRowsInSection(TableView&, std::size_t s) override { return rows[s].size(); }
    // Sets every property for both sections, because a reused cell may still carry the detail text
    // and arrow of a fruit row when it is handed to section 1.
    TableViewCellPtr cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCell::Style::Value1, "row");
        cell->textLabel()->setText(rows[p.section][p.row]);
        cell->detailTextLabel()->setText(p.section == 0 ? "水果" : "");
        cell->setAccessoryType(p.section == 0 ? TableViewCell::AccessoryType::DisclosureIndicator
                                              : TableViewCell::AccessoryType::None);
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, std::size_t s) override { return s == 0 ? "水果" : "蔬菜"; }
    std::string titleForFooterInSection(TableView&, std::size_t s) override { return s == 1 ? "共3項" : ""; }
    bool canEditRowAtIndexPath(TableView&, IndexPath p) override { return p.section == 0; }
    // Shortens the data before telling the table, so a row count asked for during the deletion
    // already agrees. An emptied section stays in the vector, which keeps the later section's
    // index.
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle, IndexPath p) override {
        rows[p.section].erase(rows[p.section].begin() + static_cast<long>(p.row));
        t.deleteRowsAtIndexPaths({p});
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath p) override { selected.push_back(rows[p.section][p.row]); }
};

// Clock, loop and application fresh for each test; builds the app and shows it.
struct KitApp {
    // Declared first, so it is destroyed last, after the window and controllers.
    ManualClockScope clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<FormScreen> form;

    KitApp() {
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
        Application::shared().resetForTesting();
        Screen::resetForTesting();
        auto home = std::make_shared<ViewController>();
        home->setTitle("首頁");
        nav = std::make_shared<NavigationController>(home);
        nav->tabBarItem().setTitle("首頁");
        auto mine = std::make_shared<ViewController>();
        mine->setTitle("我的");
        mine->tabBarItem().setBadgeValue("3");
        tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers({nav, mine});
        window = std::make_shared<Window>(Screen::bounds());
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        form = std::make_shared<FormScreen>();
        nav->pushViewController(form, false);
        // Lets work queued while building finish before the test's first step.
        RunLoop::main().runUntilIdle();
    }
    // The body runs before the members are destroyed, so both resets happen while the clock and
    // screens still exist.
    ~KitApp() {
        Application::shared().resetForTesting();
        RunLoop::main().reset();
    }
};

}  // namespace hv::test
