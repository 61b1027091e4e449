/*
 * Works a bottom sheet of wheels or a date picker and checks what confirming, cancelling and
 * refusing do to the screen behind it. A sheet is first loaded with rows, wheels, groups, a
 * resource list or a date, along with the callback for the choice. It then opens through the focus
 * of a field it was offered for, through show(), or through showOver() with a dimmed layer. The
 * driver turns the wheels by the name given to make(), and callbacks push what they receive into
 * `reported` or a list of dates for comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Folders.h"

#include "platform/foundation/TimeZone.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/pickers/PickerSheet.h"

using namespace hv;

namespace {

// A screen with one field, shown in a key window; the sheet reports into `reported`.
struct PickerSheetTest : test::AppFixture {
    PickerSheetTest() : AppFixture(modulesNamed({"ui"})) {
        field->setAccessibilityIdentifier("field");
        host->view()->addSubview(field);
        window = show(host);
    }
    // The device's time zone outlives a test, so it is put back here. `zone` is read while the
    // members are set up, before a test body can change it.
    ~PickerSheetTest() override { TimeZone::setDevice(zone); }

    // The callbacks hold `this`, so they may run only while the fixture is alive.
    PickerSheet::Chosen record() {
        return [this](const PickerSheet::Choice& c) { reported.push_back(c.joined()); };
    }
    // Row number and text are joined without a gap: row 1 of 男 and 女 gives "1女".
    PickerSheet::RowChosen recordRow() {
        return [this](std::size_t row, const std::string& text) { reported.push_back(std::to_string(row) + text); };
    }
    // Picks the rows (row, wheel) one after the other on the sheet's wheels, then confirms.
    void pickAndConfirm(const std::vector<std::pair<int, int>>& picks) {
        // Order matters on linked wheels, because turning the first changes what the second
        // offers. A failed pick ends this helper before it can confirm, and callers need
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        for (auto [row, wheel] : picks) ASSERT_TRUE(driver().pickRow("wheels", row, wheel).ok) << row << "," << wheel;
        ASSERT_TRUE(driver().tap("確定").ok);
    }

    std::shared_ptr<ViewController> host = std::make_shared<ViewController>();
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(10, 100, 200, 30));
    // This name is how pickRow() finds the wheels.
    std::shared_ptr<PickerSheet> sheet = PickerSheet::make("wheels");
    std::shared_ptr<Window> window;
    std::vector<std::string> reported;
    std::string zone = TimeZone::device().name();
};

const std::vector<std::string> kYears{"2016年", "2015年"};
std::vector<std::string> months() {
    std::vector<std::string> m;
    // One-digit months carry a leading space. The gap in "2016年 1月" comes from here, since the
    // texts are joined with nothing between them.
    for (int i = 1; i <= 12; ++i) m.push_back((i < 10 ? " " : "") + std::to_string(i) + "月");
    return m;
}
const std::vector<PickerSheet::Group> kWeeks{{"2016年", {"第1周", "第2周"}}, {"2015年", {"第52周", "第53周"}}};

// What a tap offers is declared once per field and read when the field is tapped: rows
// loaded since are offered; a field declared for nothing is offered nothing.
TEST_F(PickerSheetTest, EachFieldOffersWhatWasDeclaredForItWithTheRowsAsTheyStandWhenTapped) {
    std::vector<std::string> rows{"事假"};
    auto other = std::make_shared<TextField>(Rect(10, 150, 200, 30));
    host->view()->addSubview(other);
    // Takes a function instead of a list. It refers to the local `rows`, which therefore has to
    // live as long as the sheet may ask for them.
    sheet->rowsFor(*field, [&rows] { return rows; }, recordRow());
    sheet->dateFor(*other, DatePicker::Mode::Date, [this](Date) {
        reported.push_back("date");
        return true;
    });
    rows.push_back("病假");  // loaded after the declaration
    // Loads the sheet with what was declared for this field and tells whether there was anything.
    // It has to come before the field gets the focus that opens the sheet.
    EXPECT_TRUE(sheet->offerFor(*field));
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_NO_FATAL_FAILURE(pickAndConfirm({{1, 0}}));
    EXPECT_TRUE(sheet->offerFor(*other));
    ASSERT_TRUE(other->becomeFirstResponder());
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(reported, (std::vector<std::string>{"1病假", "date"}));
    auto undeclared = std::make_shared<TextField>(Rect(10, 200, 200, 30));
    EXPECT_FALSE(sheet->offerFor(*undeclared));
}

TEST_F(PickerSheetTest, AFieldsWheelOffersOnlyItsRowsAndConfirmReportsTheChoice) {
    sheet->offerRows(*field, {"男", "女"}, recordRow());
    ASSERT_TRUE(field->becomeFirstResponder());
    // Two rows are offered, 0 and 1, so row 2 cannot be picked.
    EXPECT_FALSE(driver().pickRow("wheels", 2).ok);
    ASSERT_NO_FATAL_FAILURE(pickAndConfirm({{1, 0}}));
    EXPECT_EQ(reported, std::vector<std::string>{"1女"});
    EXPECT_FALSE(field->isFirstResponder());

    // Unmoved, the first row; a list not loaded yet offers none and reports nothing.
    sheet->offerRows(*field, {"男", "女"}, recordRow());
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(driver().tap("確定").ok);
    sheet->offerRows(*field, {}, recordRow());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(driver().pickRow("wheels", 0).ok);
    // Confirming an empty wheel still closes the sheet and takes the focus from the field, but the
    // callback does not run: `reported` keeps its two entries.
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(reported, (std::vector<std::string>{"1女", "0男"}));
    EXPECT_FALSE(field->isFirstResponder());
}

// In the fourth case (1, 0) turns the first wheel to 2015年, which gives the second 第52周 and 第53周,
// and (1, 1) takes the latter. The last case picks its week before the year, and the report has
// the first week of 2015年.
TEST_F(PickerSheetTest, SideBySideAndLinkedWheelsReportTheirRowsJoined) {
    struct Case {
        const char* name;
        bool linked;
        std::vector<std::pair<int, int>> picks;
        std::string expected;
    } cases[] = {
        {"years and months, unmoved", false, {}, "2016年 1月"},
        {"years and months, a month picked", false, {{2, 1}}, "2016年 3月"},
        {"weeks, unmoved", true, {}, "2016年第1周"},
        {"weeks of another year", true, {{1, 0}, {1, 1}}, "2015年第53周"},
        {"another year's first week", true, {{0, 1}, {1, 0}}, "2015年第52周"},
    };
    for (const auto& c : cases) {
        reported.clear();
        if (c.linked) sheet->setGroups(kWeeks, record());
        else sheet->setWheels({kYears, months()}, record());
        sheet->show();
        ASSERT_NO_FATAL_FAILURE(pickAndConfirm(c.picks));
        EXPECT_EQ(reported, std::vector<std::string>{c.expected}) << c.name;
        // Confirming takes the sheet off the window, so the next round can load and show the same
        // sheet again.
        EXPECT_EQ(sheet->superview(), nullptr) << c.name;
    }
    // The second wheel shows the chosen group's items only.
    sheet->setGroups(kWeeks, record());
    sheet->show();
    ASSERT_TRUE(driver().pickRow("wheels", 1, 0).ok);
    // The row comes first, then the wheel: row 1 of the second wheel.
    EXPECT_EQ(sheet->wheel()->titleForRow(1, 1), "第53周");
    EXPECT_FALSE(driver().pickRow("wheels", 2, 1).ok);
}

// Lists from the app's resources, in the three shapes the phone's property lists have.
TEST_F(PickerSheetTest, AResourceListOffersItsShape) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::pair<int, int>> picks;
        std::string expected;
    } cases[] = {
        {"texts", R"(["本科", "碩士", "博士"])", {{2, 0}}, "博士"},
        {"lists", R"([["2016年", "2015年"], ["上半年", "下半年"]])", {{1, 0}, {1, 1}}, "2015年下半年"},
        {"groups", R"([{"廣東省": ["深圳市", "東莞市"]}, {"河南省": ["鄭州市"]}])", {{1, 0}}, "河南省鄭州市"},
    };
    // Opening a file for writing does not create its folder, so the folder must exist first.
    std::filesystem::create_directories(std::filesystem::path(Folders::home()) / "Resources");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before setListNamed() looks for it. The name is passed there without its extension.
        std::ofstream(std::filesystem::path(Folders::home()) / "Resources" / (std::string(c.name) + ".plist")) << c.json;
        ASSERT_TRUE(sheet->setListNamed(c.name, record()));
        sheet->show();
        ASSERT_NO_FATAL_FAILURE(pickAndConfirm(c.picks));
        EXPECT_EQ(reported, std::vector<std::string>{c.expected});
    }
    EXPECT_FALSE(sheet->setListNamed("absent", record()));
    // An object at the top is none of the three shapes, so it is turned down, as a missing file
    // is.
    EXPECT_FALSE(sheet->setList(Json::object(), record()));
}

TEST_F(PickerSheetTest, CancelReportsNothingAndClosesTheSheet) {
    int cancels = 0;
    // One hook serves all three ways of opening below, hence the count of 3 at the end.
    sheet->cancelled = [&] { ++cancels; };
    sheet->offerRows(*field, {"男", "女"}, recordRow());
    ASSERT_TRUE(field->becomeFirstResponder());
    // Moves the wheel first, to show that a pick is dropped when the sheet is cancelled.
    ASSERT_TRUE(driver().pickRow("wheels", 1).ok);
    ASSERT_TRUE(driver().tap("取消").ok);
    EXPECT_FALSE(field->isFirstResponder());

    sheet->setWheels({kYears, months()}, record());
    sheet->show();
    ASSERT_TRUE(driver().tap("取消").ok);
    EXPECT_EQ(sheet->superview(), nullptr);

    sheet->setDate(DatePicker::Mode::Date, [&](Date) {
        reported.push_back("date");
        return true;
    });
    sheet->showOver(*host);
    ASSERT_TRUE(driver().tap("取消").ok);
    EXPECT_EQ(sheet->superview(), nullptr);
    // The dimmed layer has to leave with the sheet, or it would stay over the host's screen.
    EXPECT_EQ(sheet->dimming()->superview(), nullptr);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(cancels, 3);
}

TEST_F(PickerSheetTest, ADateIsReportedUnlessRefusedWhichKeepsTheSheetOpen) {
    TimeZone::setDevice("Asia/Shanghai");
    // In UTC this moment is still 29 February, 16:30, so the calendar day depends on the zone set
    // just before.
    clock().setWallNow(WallTime(std::chrono::seconds(1456763400)));  // 2016-03-01 00:30 there
    const Date now = Date::now(), dayBefore = now.dateByAddingTimeInterval(-86400);
    std::vector<Date> dates;
    bool refuse = true;
    sheet->offerDate(
        *field, DatePicker::Mode::Date,
        [&](Date d) {
            dates.push_back(d);
            // exchange() returns the old value and stores false: the first call gives !true and
            // refuses, the second gives !false and accepts.
            return !std::exchange(refuse, false);
        },
        [&](DatePicker& picker) { picker.setMinimumDate(dayBefore); });
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(sheet->datePicker()->locale(), "zh_CN");
    ASSERT_TRUE(driver().tap("確定").ok);  // unmoved: today, refused
    // The refused date leaves the sheet open with the field in focus, so the user can choose
    // again.
    EXPECT_TRUE(field->isFirstResponder());
    // Three days back lies before the minimum of one day back, so the picker settles on dayBefore,
    // the second date in the list below.
    sheet->datePicker()->pickDate(now.dateByAddingTimeInterval(-86400 * 3));  // held at the minimum
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(dates, (std::vector<Date>{now, dayBefore}));
}

TEST_F(PickerSheetTest, SheetsSitAtTheWindowsBottomOrSlideUpOverADimmedScreen) {
    const Size screen = Screen::mainSize();
    sheet->setRows({"男"}, recordRow());
    sheet->show();
    EXPECT_EQ(sheet->frame().maxY(), screen.height);
    // Shown again without being closed, the sheet moves: the argument lifts its lower edge 50
    // above the bottom.
    sheet->show(50);
    EXPECT_EQ(sheet->frame().maxY(), screen.height - 50);

    auto titled = PickerSheet::make("wheels", "性別");
    titled->setRows({"男", "女"}, recordRow());
    // This way the dimmed layer goes into the host's view, and confirming has to remove it again.
    titled->showOver(*host);
    EXPECT_EQ(titled->frame().maxY(), screen.height);
    EXPECT_EQ(titled->dimming()->superview(), host->view().get());
    EXPECT_EQ(titled->dimming()->backgroundColor(), (Color{0, 0, 0, 0.3}));
    EXPECT_NE(driver().screen().find("性別"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(pickAndConfirm({{1, 0}}));
    EXPECT_EQ(reported, std::vector<std::string>{"1女"});
    EXPECT_EQ(titled->dimming()->superview(), nullptr);
}

}  // namespace
