#include <gtest/gtest.h>

#include <map>

#include "platform/testing/Driver.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TapGestureRecognizer.h"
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
        {Driver::Target(app.form->table), "the list takes no tap: tap one of its rows"},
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
    EXPECT_EQ(driver.swipeDelete("白菜").message, "[8] '白菜' cannot be deleted");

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
    EXPECT_NE(driver.screen().find("\n(" + header->currentTitle() + ")\n"), std::string::npos) << driver.screen();
    header->endRefreshing();

    EXPECT_TRUE(driver.loadMore(7));  // a row ([7] 蘋果) names its list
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

namespace {

// A screen that is one list of 44-point rows under the bar; it is the list's source and
// delegate.
class ListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    std::shared_ptr<TableView> table;

    void viewDidLoad() override {
        table = std::make_shared<TableView>(Rect(0, 64, 375, 440));
        table->setRowHeight(44);
        table->setDataSource(std::dynamic_pointer_cast<TableViewDataSource>(shared_from_this()));
        table->setDelegate(std::dynamic_pointer_cast<TableViewDelegate>(shared_from_this()));
        view()->addSubview(table);
        table->reloadData();
    }
};

// A long list of 30 rows with a footer holding a note and a button.
class LongList : public ListScreen {
public:
    int queries = 0;

    void viewDidLoad() override {
        setTitle("記錄");
        ListScreen::viewDidLoad();
    }
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return 30; }
    TableViewCellPtr cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("record");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "record");
        cell->textLabel()->setText("記錄" + std::to_string(p.row + 1));
        return cell;
    }
    std::optional<double> heightForFooterInSection(TableView&, std::size_t) override { return 60; }
    ViewPtr viewForFooterInSection(TableView&, std::size_t) override {
        auto footer = std::make_shared<View>(Rect(0, 0, 375, 60));
        auto note = std::make_shared<Label>(Rect(10, 0, 355, 20));
        note->setText("備註：只可查詢2015年起的記錄");
        auto link = std::make_shared<Button>();
        link->setFrame(Rect(10, 25, 200, 30));
        link->setTitle("點此查詢>>");
        link->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++queries; });
        footer->addSubview(note);
        footer->addSubview(link);
        return footer;
    }
};

}  // namespace

// A long list pages by what it shows at once; "show all" prints every row and leaves
// the list where it was; a button in a section footer is there to tap.
TEST(Driver, PagesThroughALongListAndTapsItsFooterButton) {
    test::KitApp app;
    auto list = std::make_shared<LongList>();
    app.nav->pushViewController(list, false);
    RunLoop::main().runUntilIdle();
    Driver driver;

    std::string first = driver.screen();
    EXPECT_NE(first.find("] 記錄1\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("記錄12\n"), std::string::npos) << first;
    EXPECT_NE(first.find("(20 more rows below: more, or show all)"), std::string::npos) << first;

    std::vector<double> offsets;
    for (int page = 0; page < 4; ++page) {
        // A row names its list too.
        ASSERT_TRUE(page == 0 ? driver.nextPage("記錄1") : driver.nextPage(Driver::Target()));
        offsets.push_back(list->table->contentOffset().y);
    }
    EXPECT_DOUBLE_EQ(offsets[0], list->table->bounds().height());  // one screenful, not the end
    EXPECT_DOUBLE_EQ(offsets.back(), list->table->maxContentOffset().y);
    std::string last = driver.screen();
    EXPECT_NE(last.find("] 記錄30\n"), std::string::npos) << last;
    EXPECT_NE(last.find(" more rows above: more, or show all)"), std::string::npos) << last;
    EXPECT_EQ(last.find("記錄1\n"), std::string::npos) << last;
    EXPECT_TRUE(driver.nextPage(Driver::Target()));  // at the end: a drag past it, where more would load

    list->table->setContentOffset({0, 440});  // the second screenful: rows either way
    std::string middle = driver.screen();
    EXPECT_NE(middle.find("(10 rows above, 10 below: more, or show all)"), std::string::npos) << middle;

    list->table->setContentOffset({0, 0});
    const Rendering& whole = driver.render(true);
    for (int n : {1, 15, 30}) EXPECT_NE(whole.text.find("記錄" + std::to_string(n) + "\n"), std::string::npos) << n;
    EXPECT_EQ(whole.text.find("more rows"), std::string::npos) << whole.text;
    EXPECT_DOUBLE_EQ(list->table->contentOffset().y, 0);  // put back

    EXPECT_NE(whole.text.find("-- 備註：只可查詢2015年起的記錄 --\n"), std::string::npos) << whole.text;
    EXPECT_TRUE(driver.tap("點此查詢>>"));
    EXPECT_EQ(list->queries, 1);
}

// A person scrolls to a button out of sight before tapping it; what no scrolling shows
// is refused and leaves the list where it was. A text that is nothing to tap passes the
// tap to what lies under it (a list that ends the typing on a tap).
TEST(Driver, ScrollsToWhatIsOutOfSightAndTapsUnderPlainText) {
    test::KitApp app;
    auto list = std::make_shared<LongList>();
    app.nav->pushViewController(list, false);
    RunLoop::main().runUntilIdle();
    Driver driver;
    EXPECT_EQ(driver.screen().find("記錄25\n"), std::string::npos);

    list->table->setContentOffset({0, 88});
    EXPECT_FALSE(driver.tap("記錄99").ok);
    EXPECT_DOUBLE_EQ(list->table->contentOffset().y, 88);
    ASSERT_TRUE(driver.tap("記錄25").ok) << driver.screen();
    EXPECT_EQ(list->table->indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 24}));
    EXPECT_NE(driver.screen().find("] 記錄25"), std::string::npos);  // the list stays where it was taken

    int listTaps = 0;
    list->table->setAllowsSelection(false);
    list->table->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&listTaps](GestureRecognizer&) { ++listTaps; }));
    list->table->setContentOffset({0, 0});
    EXPECT_EQ(driver.screen().find("] 記錄3\n"), std::string::npos);  // no row to tap
    EXPECT_TRUE(driver.tap("記錄3").ok);
    EXPECT_EQ(listTaps, 1);
    EXPECT_FALSE(driver.tap("記錄").ok);  // several texts: which one is meant?
}

// A touch that no control or gesture takes goes to the deepest view under the finger and
// up from there, as on a phone: a tap on a plain text inside a plain area reaches the view
// above them that follows touches. Where no view on the way does, the tap is refused.
TEST(Driver, ATouchNoViewTakesGoesUpToAViewThatFollowsTouches) {
    test::KitApp app;
    struct Follower : View {
        using View::View;
        int began = 0, ended = 0;
        void touchesBegan(Point) override { ++began; }
        void touchesEnded(Point) override { ++ended; }
    };
    auto screen = std::make_shared<ViewController>();
    app.nav->pushViewController(screen, false);
    RunLoop::main().runUntilIdle();
    auto follower = std::make_shared<Follower>(Rect(0, 100, 375, 200));
    auto area = std::make_shared<View>(Rect(0, 0, 375, 100));  // follows no touch itself
    auto text = std::make_shared<Label>();
    text->setFrame(Rect(10, 10, 200, 30));
    text->setText("備註說明");
    area->addSubview(text);
    follower->addSubview(area);
    screen->view()->addSubview(follower);
    auto alone = std::make_shared<Label>();
    alone->setFrame(Rect(10, 400, 200, 30));
    alone->setText("無人理會");
    screen->view()->addSubview(alone);

    Driver driver;
    ASSERT_TRUE(driver.tap("備註說明").ok) << driver.screen();
    EXPECT_EQ(follower->began, 1);
    EXPECT_EQ(follower->ended, 1);
    EXPECT_FALSE(driver.tap("無人理會").ok) << driver.screen();
    EXPECT_EQ(follower->began, 1);
}

// A button that lies in a page under a bar pinned over the page's foot, or below the
// screen, is scrolled to where a finger reaches it, then tapped. One that no scrolling
// uncovers stays under what covers it, which takes the tap: the page's last line, under
// the bar at the page's end, which the page scrolls to; anything under a dimming mask
// over the whole screen, where the page takes no finger and stays where it was.
TEST(Driver, ScrollsAPageToReachAButtonCoveredOrOutOfSight) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    screen->setHidesBottomBarWhenPushed(true);  // the bar pinned to the foot is the page's own
    app.nav->pushViewController(screen, false);
    RunLoop::main().runUntilIdle();
    // What of the screen's view shows above the window's foot.
    const Rect area(0, 0, app.window->bounds().width(), app.window->bounds().height() - screen->view()->frameInWindow().y());
    auto page = std::make_shared<ScrollView>(Rect(0, 0, area.width(), area.height()));
    page->setContentSize({area.width(), 1200});
    screen->view()->addSubview(page);
    std::map<std::string, int> taps;
    auto button = [&](const char* title, double y) {
        auto b = std::make_shared<Button>();
        b->setFrame(Rect(20, y, 120, 40));
        b->setTitle(title);
        b->addTarget(ControlEvent::TouchUpInside, [&taps, title](Control&) { ++taps[title]; });
        page->addSubview(b);
    };
    button("減項", area.height() - 140);  // above the bar
    button("社保", area.height() - 45);   // under the bar
    button("總計", 900);                  // below the screen
    button("末行", 1160);                 // under the bar at the page's end
    auto cover = [&](const char* name, Rect frame) {
        auto v = std::make_shared<View>(frame);
        v->setAccessibilityLabel(name);
        v->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&taps, name](GestureRecognizer&) { ++taps[name]; }));
        screen->view()->addSubview(v);
        return v;
    };
    cover("留言欄", Rect(0, area.height() - 50, area.width(), 50));
    Driver driver;
    struct Case {
        const char* button;
        const char* taker;  // what takes the tap
        bool scrolls;
    };
    for (const Case& c : {Case{"減項", "減項", false}, Case{"社保", "社保", true}, Case{"總計", "總計", true},
                          Case{"末行", "留言欄", true}}) {
        SCOPED_TRACE(c.button);
        page->setContentOffset({0, 0});
        taps.clear();
        auto tapped = driver.tap(c.button);
        EXPECT_TRUE(tapped.ok) << tapped.message;
        EXPECT_EQ(taps, (std::map<std::string, int>{{c.taker, 1}})) << driver.screen();
        EXPECT_EQ(page->contentOffset().y > 0, c.scrolls) << page->contentOffset().y;
        if (c.button != std::string_view(c.taker))
            EXPECT_NE(tapped.message.find(std::string("'") + c.button + "' lies under '" + c.taker + "', which took the tap"),
                      std::string::npos)
                << tapped.message;
    }
    // Under a mask over the whole screen the page takes no finger: nothing scrolls.
    cover("遮罩", area);
    page->setContentOffset({0, 0});
    taps.clear();
    const std::string masked = driver.tap("社保").message;
    EXPECT_NE(masked.find("'社保' lies under '遮罩', which took the tap"), std::string::npos) << masked;
    EXPECT_EQ(taps, (std::map<std::string, int>{{"遮罩", 1}}));
    EXPECT_EQ(page->contentOffset().y, 0);
    // Out of sight there too: the finger that would scroll the page lands on the mask.
    const std::string unseen = driver.tap("總計").message;
    EXPECT_NE(unseen.find("'總計' lies under '遮罩', which took the tap"), std::string::npos) << unseen;
    EXPECT_EQ(taps, (std::map<std::string, int>{{"遮罩", 2}}));
    EXPECT_EQ(page->contentOffset().y, 0);
}

// A date picker shows its value and limits and takes a date and time as a person spins
// it: a value past its limits stops there, a time alone keeps the day, and a picker
// that is off refuses.
TEST(Driver, PicksADateWithinThePickersLimits) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    app.nav->pushViewController(screen, false);
    DateFormatter both("yyyy-MM-dd HH:mm");
    auto picker = std::make_shared<DatePicker>(Rect(0, 400, 375, 216));
    picker->setMinimumDate(both.parse("2016-12-01 00:00"));
    picker->setMaximumDate(both.parse("2017-01-31 23:00"));
    picker->setDate(*both.parse("2016-12-14 08:00"));
    int changes = 0;
    picker->addTarget(ControlEvent::ValueChanged, [&changes](Control&) { ++changes; });
    screen->view()->addSubview(picker);
    RunLoop::main().runUntilIdle();
    Driver driver;

    const Rendering& r = driver.render();
    EXPECT_NE(r.text.find("[2] date picker: 2016-12-14 08:00 (2016-12-01 00:00 … 2017-01-31 23:00)\n"),
              std::string::npos)
        << r.text;
    struct Case {
        const char* typed;
        bool ok;
        const char* shown;
        const char* note;
    } cases[] = {
        {"2016-12-31 20:00", true, "2016-12-31 20:00", ""},
        {"07:30", true, "2016-12-31 07:30", ""},  // the day stays
        {"2017-01-05", true, "2017-01-05 07:30", ""},  // the time stays
        {"2017-03-01 08:00", true, "2017-01-31 23:00", "the picker goes no further: it shows 2017-01-31 23:00"},
        {"31/12/2016", false, "2017-01-31 23:00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ActionResult result = driver.pickDate(2, c.typed);
        EXPECT_EQ(result.ok, c.ok) << result.message;
        if (c.ok) EXPECT_EQ(result.message, c.note);
        EXPECT_EQ(both.format(picker->date()), c.shown);
    }
    EXPECT_EQ(changes, 4);  // the refused text spun nothing

    picker->setEnabled(false);
    ActionResult refused = driver.pickDate(2, "2016-12-20 08:00");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("disabled"), std::string::npos) << refused.message;
    EXPECT_FALSE(driver.pickRow(2, 0).ok);  // not a wheel of rows
}

// A picker set to a zone of its own shows and takes its days and hours in that zone,
// whatever the device's zone: the day a person spins to is the day it holds there.
TEST(Driver, PicksADateInThePickersOwnZone) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    app.nav->pushViewController(screen, false);
    const std::string deviceZone = TimeZone::device().name();
    TimeZone::setDevice("America/Los_Angeles");
    auto picker = std::make_shared<DatePicker>(Rect(0, 400, 375, 216));
    picker->setTimeZone(TimeZone("Asia/Shanghai"));
    picker->setDatePickerMode(DatePicker::Mode::Date);
    DateFormatter campus("yyyy-MM-dd HH:mm", std::nullopt, TimeZone("Asia/Shanghai"));
    picker->setDate(*campus.parse("2016-11-25 07:30"));  // 24 Nov, 15:30 in Los Angeles
    screen->view()->addSubview(picker);
    RunLoop::main().runUntilIdle();
    Driver driver;

    const std::string shown = driver.render().text;
    EXPECT_NE(shown.find("date picker: 2016-11-25\n"), std::string::npos) << shown;
    ActionResult picked = driver.pickDate(2, "2016-11-26");
    EXPECT_TRUE(picked.ok) << picked.message;
    EXPECT_EQ(campus.format(picker->date()), "2016-11-26 07:30");  // the time shown stays
    TimeZone::setDevice(deviceZone);
}

TEST(Driver, HoldsAButtonThenLiftsOrSlidesOffTheFinger) {
    test::KitApp app;
    Driver driver;
    auto button = std::make_shared<Button>();
    button->setFrame(Rect(15, 300, 200, 40));
    button->setTitle("hold me");
    app.form->view()->addSubview(button);
    std::vector<std::string> events;
    button->addTarget(ControlEvent::TouchDown, [&](Control& c) {
        events.push_back(c.isHighlighted() ? "down (highlighted)" : "down");
    });
    button->addTarget(ControlEvent::TouchUpInside, [&](Control&) { events.push_back("up"); });
    button->addTarget(ControlEvent::TouchDragExit, [&](Control&) { events.push_back("exit"); });

    EXPECT_TRUE(driver.hold("hold me", 0.1));
    EXPECT_TRUE(driver.hold("hold me", 0.1, true));
    EXPECT_EQ(events, (std::vector<std::string>{"down (highlighted)", "up", "down (highlighted)", "exit"}));
    EXPECT_FALSE(button->isHighlighted());

    events.clear();
    button->setEnabled(false);
    EXPECT_FALSE(driver.hold("hold me", 0.1));
    EXPECT_TRUE(events.empty());
}

TEST(Driver, SlidesASliderAsAFingerDragsAndReleasesIt) {
    test::KitApp app;
    Driver driver;
    auto slider = std::make_shared<Slider>();
    slider->setFrame(Rect(15, 300, 200, 20));
    slider->setAccessibilityIdentifier("position");
    app.form->view()->addSubview(slider);
    std::vector<std::string> events;
    slider->addTarget(ControlEvent::TouchDown, [&](Control&) { events.push_back("down"); });
    slider->addTarget(ControlEvent::ValueChanged,
                      [&](Control& c) { events.push_back("value " + std::to_string(static_cast<Slider&>(c).value())); });
    slider->addTarget(ControlEvent::TouchUpInside, [&](Control&) { events.push_back("up"); });

    EXPECT_TRUE(driver.slide("position", 0.25));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "value 0.250000", "up"}));
    EXPECT_TRUE(driver.slide("position", 7));  // past its end it stops at the end
    EXPECT_DOUBLE_EQ(slider->value(), 1);

    events.clear();
    slider->setEnabled(false);
    EXPECT_FALSE(driver.slide("position", 0.5));
    EXPECT_FALSE(driver.slide("login", 0.5));  // a button is no slider
    EXPECT_TRUE(events.empty());
}

// Leaving the app and coming back: it hears that it resigns active and goes to the
// background, the time passes, and it comes back active.
TEST(Driver, LeavesTheAppForAWhileAndComesBack) {
    test::KitApp app;
    Application::shared().becomeActive();
    Driver driver;
    std::vector<std::string> heard;
    auto& centre = NotificationCenter::defaultCenter();
    std::vector<ObserverToken> tokens;
    for (const char* name : {kApplicationWillResignActiveNotification, kApplicationDidEnterBackgroundNotification,
                             kApplicationDidBecomeActiveNotification})
        tokens.push_back(centre.addObserver(name, [&heard, name](const Notification&) {
            heard.push_back(std::string(name) + (Application::shared().applicationState() ==
                                                         Application::State::Background
                                                     ? " (background)"
                                                     : ""));
        }));
    EXPECT_TRUE(driver.background(0.01));
    for (auto token : tokens) centre.removeObserver(token);
    EXPECT_EQ(heard, (std::vector<std::string>{kApplicationWillResignActiveNotification,
                                               std::string(kApplicationDidEnterBackgroundNotification) + " (background)",
                                               kApplicationDidBecomeActiveNotification}));
    EXPECT_EQ(Application::shared().applicationState(), Application::State::Active);
}

namespace {

// A long form: a field in each of its 20 rows, named by its placeholder.
class LongForm : public ListScreen {
public:
    std::vector<std::shared_ptr<TextField>> fields;

    void viewDidLoad() override {
        for (int i = 0; i < 20; ++i) {
            auto field = std::make_shared<TextField>(Rect(10, 5, 300, 34));
            field->setPlaceholder("欄位" + std::to_string(i + 1));
            fields.push_back(field);
        }
        ListScreen::viewDidLoad();
    }
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return fields.size(); }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, IndexPath p) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "field");
        cell->contentView()->addSubview(fields[p.row]);
        return cell;
    }
};

}  // namespace

// Typing into a field out of sight scrolls it into view first, as tapping does; the
// field then holds the text and is being edited.
TEST(Driver, TypesIntoAndSwipesWhatIsOutOfSight) {
    test::KitApp app;
    auto form = std::make_shared<LongForm>();
    app.nav->pushViewController(form, false);
    RunLoop::main().runUntilIdle();
    Driver driver;
    EXPECT_EQ(driver.screen().find("欄位18"), std::string::npos);
    auto typed = driver.type("欄位18", "夜班多加一班車");
    EXPECT_TRUE(typed) << typed.message;
    EXPECT_EQ(form->fields[17]->text(), "夜班多加一班車");
    EXPECT_TRUE(form->fields[17]->isEditing());
    EXPECT_NE(driver.screen().find("夜班多加一班車\" (editing)"), std::string::npos) << driver.screen();
}

namespace {

// Orders, each row with its own button; the list reuses its cells. Thirty named
// "訂單1" to "訂單30", unless given their names.
class OrdersWithButtons : public ListScreen {
public:
    OrdersWithButtons() = default;
    explicit OrdersWithButtons(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::size_t> shown;  // the rows whose button was pressed

    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return names_.empty() ? 30 : names_.size(); }
    TableViewCellPtr cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("order");
        std::shared_ptr<Button> button;
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "order");
            button = std::make_shared<Button>();
            button->setFrame(Rect(250, 5, 100, 34));
            button->setTitle("查看券碼");
            button->addTarget(ControlEvent::TouchUpInside,
                              [this](Control& c) { shown.push_back(static_cast<std::size_t>(c.tag())); });
            cell->contentView()->addSubview(button);
        } else {
            button = std::dynamic_pointer_cast<Button>(cell->contentView()->subviews().back());
        }
        cell->textLabel()->setText(names_.empty() ? "訂單" + std::to_string(p.row + 1) : names_[p.row]);
        button->setTag(static_cast<int>(p.row));
        return cell;
    }

private:
    std::vector<std::string> names_;
};

}  // namespace

// The numbers `show all` prints stay good for the next command: a button numbered in a
// row is pressed in that row, though the list has reused its cell for another row since.
TEST(Driver, ANumberFromAWholeListPressesTheButtonOfItsOwnRow) {
    test::KitApp app;
    auto orders = std::make_shared<OrdersWithButtons>();
    app.nav->pushViewController(orders, false);
    RunLoop::main().runUntilIdle();
    Driver driver;
    // The number `show all` printed on the line after the row's own: its button's.
    auto buttonOf = [&driver](const std::string& row) {
        const std::string whole = driver.render(true).text;
        auto at = whole.find("] " + row + "\n");
        return at == std::string::npos ? 0 : std::atoi(whole.c_str() + whole.find('[', at + 1) + 1);
    };
    const int ofRow25 = buttonOf("訂單25");
    ASSERT_GT(ofRow25, 0);
    EXPECT_TRUE(driver.tap(Driver::Target(ofRow25)));
    const int ofRow2 = buttonOf("訂單2");
    ASSERT_GT(ofRow2, 0);
    EXPECT_TRUE(driver.tap(Driver::Target(ofRow2)));
    EXPECT_EQ(orders->shown, (std::vector<std::size_t>{24, 1}));
}

// Buttons of one name, one to a row, are told apart by the row a person reads them in:
// "查看券碼 in 訂單3"; a row named whole comes before rows that merely hold its words.
TEST(Driver, AButtonOfAManyRowNameIsTakenFromTheRowNamed) {
    test::KitApp app;
    auto orders = std::make_shared<OrdersWithButtons>();
    app.nav->pushViewController(orders, false);
    RunLoop::main().runUntilIdle();
    Driver driver;
    for (const char* which : {"查看券碼 in 訂單3", "查看券碼 in 訂單1", "券碼 in 訂單2"}) {
        auto tapped = driver.tap(Driver::Target::parse(which));
        EXPECT_TRUE(tapped) << which << ": " << tapped.message;
    }
    EXPECT_EQ(orders->shown, (std::vector<std::size_t>{2, 0, 1}));
    auto missing = driver.tap(Driver::Target::parse("查看券碼 in 訂單99"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("no row shows '訂單99'"), std::string::npos) << missing.message;
    EXPECT_EQ(orders->shown.size(), 3u);
}

// A row that shows the words as one of its texts is the one meant, though a row above
// holds them inside a longer text.
TEST(Driver, ARowNamedWholeComesBeforeARowHoldingItsWords) {
    test::KitApp app;
    auto orders = std::make_shared<OrdersWithButtons>(std::vector<std::string>{"補發原訂單3", "訂單3"});
    app.nav->pushViewController(orders, false);
    RunLoop::main().runUntilIdle();
    Driver driver;
    auto tapped = driver.tap(Driver::Target::parse("查看券碼 in 訂單3"));
    EXPECT_TRUE(tapped) << tapped.message;
    EXPECT_EQ(orders->shown, (std::vector<std::size_t>{1}));
    // Words only a longer text holds still name its row.
    EXPECT_TRUE(driver.tap(Driver::Target::parse("查看券碼 in 補發")));
    EXPECT_EQ(orders->shown, (std::vector<std::size_t>{1, 0}));
}

// Typing by a name goes to the field of that name, not to a choice or a label showing
// the same words before it.
TEST(Driver, TypingByANameGoesToTheFieldOfThatName) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    app.nav->pushViewController(screen, false);
    RunLoop::main().runUntilIdle();
    auto choice = std::make_shared<Button>();
    choice->setTitle("新手機號");
    choice->setFrame(Rect(15, 100, 345, 30));
    choice->addTarget(ControlEvent::TouchUpInside, [](Control&) {});
    screen->view()->addSubview(choice);
    auto caption = std::make_shared<Label>();
    caption->setText("新手機號");
    caption->setFrame(Rect(15, 140, 80, 30));
    screen->view()->addSubview(caption);
    auto field = std::make_shared<TextField>();
    field->setFrame(Rect(100, 140, 260, 30));
    screen->view()->addSubview(field);
    Driver driver;
    auto typed = driver.type("新手機號", "13312345678");
    EXPECT_TRUE(typed) << typed.message;
    EXPECT_EQ(field->text(), "13312345678");
    EXPECT_TRUE(driver.clear("新手機號"));
    EXPECT_EQ(field->text(), "");
}

namespace {

// Two wheels: counts, then sizes; a count also shows as a size's name.
class CountsAndSizes : public PickerViewDataSource, public PickerViewDelegate {
public:
    std::size_t numberOfComponentsInPickerView(PickerView&) override { return 2; }
    std::size_t numberOfRowsInComponent(PickerView&, std::size_t c) override { return c == 0 ? 3 : 4; }
    std::string titleForRow(PickerView&, std::size_t row, std::size_t c) override {
        static const char* counts[] = {"1", "2", "3"};
        static const char* sizes[] = {"S", "M", "L", "3"};
        return c == 0 ? counts[row] : sizes[row];
    }
};

}  // namespace

// A row is picked by what it shows, in whichever wheel shows it; a number that only
// one wheel shows is that row, and a number no row shows is a place in the first wheel.
TEST(Driver, PicksARowByWhatItShows) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    app.nav->pushViewController(screen, false);
    RunLoop::main().runUntilIdle();
    auto rows = std::make_shared<CountsAndSizes>();
    auto picker = std::make_shared<PickerView>(Rect(0, 300, 375, 216));
    picker->setAccessibilityLabel("尺碼");
    picker->setDataSource(rows);
    picker->setDelegate(rows);
    screen->view()->addSubview(picker);
    picker->reloadAllComponents();
    Driver driver;
    struct Case {
        const char* shown;
        bool ok;
        int count, size;
    } cases[] = {
        {"L", true, 0, 2},
        {"2", true, 1, 2},   // only the counts show "2"
        {"3", false, 1, 2},  // both wheels show "3"
        {"XL", false, 1, 2},
        {"0", true, 0, 2},   // no row shows "0": the first wheel's first place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        auto picked = driver.pickShown("尺碼", c.shown);
        EXPECT_EQ(picked.ok, c.ok) << picked.message;
        EXPECT_EQ(picker->selectedRowInComponent(0), c.count);
        EXPECT_EQ(picker->selectedRowInComponent(1), c.size);
    }
}

// While a sheet is open over the screen, a tap by a name goes to the sheet's own control
// before the bar's button of the same title; once it closes, to the bar's.
TEST(Driver, ATapByANameGoesToTheOpenSheetFirst) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    int barTaps = 0, sheetTaps = 0;
    screen->navigationItem().setRightBarButtonItem(
        BarButtonItem::withTitle("確定", BarButtonItem::Style::Plain, [&](BarButtonItem&) { ++barTaps; }));
    app.nav->pushViewController(screen, false);
    RunLoop::main().runUntilIdle();
    auto field = std::make_shared<TextField>(Rect(15, 100, 345, 30));
    field->setAccessibilityLabel("簽核人");
    screen->view()->addSubview(field);
    // A panel with its own 確定, which closes what opened it.
    auto panel = [&](std::function<void()> close) {
        auto sheet = std::make_shared<View>(Rect(0, 367, 375, 300));
        auto confirm = std::make_shared<Button>();
        confirm->setTitle("確定");
        confirm->setFrame(Rect(305, 8, 50, 30));
        confirm->addTarget(ControlEvent::TouchUpInside, [&sheetTaps, close](Control&) {
            ++sheetTaps;
            close();
        });
        sheet->addSubview(confirm);
        return sheet;
    };
    struct Case {
        const char* sheet;
        std::function<void()> open;
    } cases[] = {
        {"a panel marked modal over the screen",
         [&] {
             auto shown = std::make_shared<std::weak_ptr<View>>();
             auto sheet = panel([shown] {
                 if (auto s = shown->lock()) s->removeFromSuperview();
             });
             *shown = sheet;
             sheet->setAccessibilityViewModal(true);
             app.window->addSubview(sheet);
         }},
        {"a picker panel in place of the keyboard",
         [&] {
             field->setInputView(panel([weak = std::weak_ptr<TextField>(field)] {
                 if (auto f = weak.lock()) f->resignFirstResponder();
             }));
             field->becomeFirstResponder();
         }},
        {"an alert",
         [&] {
             std::make_shared<AlertView>("簽核", "", "取消", std::vector<std::string>{"確定"},
                                         [&](AlertView& a, int i) { sheetTaps += a.buttonTitleAtIndex(i) == "確定"; })
                 ->show();
         }},
        {"an action sheet",
         [&] {
             std::make_shared<ActionSheet>("簽核", "取消", "", std::vector<std::string>{"確定"},
                                           [&](ActionSheet& a, int i) { sheetTaps += a.buttonTitleAtIndex(i) == "確定"; })
                 ->showInView(screen->view());
         }},
    };
    Driver driver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        barTaps = sheetTaps = 0;
        c.open();
        auto tapped = driver.tap("確定");
        EXPECT_TRUE(tapped) << tapped.message << "\n" << driver.screen();
        EXPECT_EQ(sheetTaps, 1);
        EXPECT_EQ(barTaps, 0);
        // The sheet has closed: the bar's button is the one left.
        EXPECT_TRUE(driver.tap("確定"));
        EXPECT_EQ(sheetTaps, 1);
        EXPECT_EQ(barTaps, 1) << driver.screen();
    }
}

// An open alert or action sheet is all a finger can reach: a name or a number of what
// lies under it, the back button and the tabs are refused, and nothing of them acts.
// Once it is answered they work again.
TEST(Driver, NothingUnderAnOpenAlertOrSheetCanBeTouched) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    int saves = 0, answered = 0;
    screen->navigationItem().setRightBarButtonItem(
        BarButtonItem::withTitle("保存", BarButtonItem::Style::Plain, [&](BarButtonItem&) { ++saves; }));
    app.nav->pushViewController(screen, false);
    RunLoop::main().runUntilIdle();
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* refusal;
    } cases[] = {
        {"an alert",
         [&] {
             std::make_shared<AlertView>("是否刪除此附件？", "", "否", std::vector<std::string>{"是"},
                                         [&](AlertView&, int) { ++answered; })
                 ->show();
         },
         "lies under the open alert '是否刪除此附件？': answer it first"},
        {"an action sheet",
         [&] {
             std::make_shared<ActionSheet>("選擇圖片", "取消", "", std::vector<std::string>{"拍照"},
                                           [&](ActionSheet&, int) { ++answered; })
                 ->showInView(screen->view());
         },
         "lies under the open sheet '選擇圖片': answer it first"},
    };
    Driver driver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saves = answered = 0;
        driver.render();
        int saveNumber = 0;
        for (const auto& e : driver.lastRendering().elements)
            if (e.text == "保存") saveNumber = e.number;
        ASSERT_NE(saveNumber, 0) << driver.screen();
        c.open();
        for (const Driver::Target& target : {Driver::Target("保存"), Driver::Target(saveNumber)}) {
            auto refused = driver.tap(target);
            EXPECT_FALSE(refused.ok) << target.describe();
            EXPECT_NE(refused.message.find(c.refusal), std::string::npos) << refused.message;
        }
        EXPECT_FALSE(driver.goBack().ok);
        EXPECT_FALSE(driver.selectTab(1).ok);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(app.tabs->selectedIndex(), 0u);
        EXPECT_EQ(app.nav->topViewController(), screen);

        auto answer = driver.tap(c.name == std::string("an alert") ? "否" : "取消");
        EXPECT_TRUE(answer) << answer.message << "\n" << driver.screen();
        EXPECT_EQ(answered, 1);
        EXPECT_TRUE(driver.tap("保存"));
        EXPECT_EQ(saves, 1);
    }
}

// A suspended app's timers stand still while the clock goes on; back in the
// foreground a repeating timer fires once for all it missed and keeps its pace.
TEST(Driver, ASuspendedAppsTimersStandStillAndFireOnceOnItsReturn) {
    test::KitApp app;
    Application::shared().becomeActive();
    Driver driver;
    int ticks = 0, activated = 0;
    const TimePoint start = Clock::current()->now();
    TimerId timer = RunLoop::main().schedule(Seconds(1), [&] { ++ticks; }, true);
    auto token = NotificationCenter::defaultCenter().addObserver(
        kApplicationDidBecomeActiveNotification, [&](const Notification&) { ++activated; });
    EXPECT_TRUE(driver.suspend(600.5));
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(activated, 1);
    EXPECT_NEAR(Seconds(Clock::current()->now() - start).count(), 600.5, 1e-6);
    EXPECT_EQ(Application::shared().applicationState(), Application::State::Active);
    driver.advance(0.5);
    EXPECT_EQ(ticks, 2);  // on its own pace: due at 601 s
    driver.advance(1);
    EXPECT_EQ(ticks, 3);
    RunLoop::main().cancel(timer);
}
