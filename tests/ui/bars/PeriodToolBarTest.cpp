#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/bars/PeriodSinceToolBar.h"
#include "ui/bars/PeriodToolBar.h"

namespace {

struct Recorder : PeriodToolBarDelegate {
    std::vector<std::string> events;
    void hvDateToolBarChange(PeriodToolBar&, int year, int month) override {
        events.push_back("change " + std::to_string(year) + "-" + std::to_string(month));
    }
    void hvDateToolBarFrameChange(PeriodToolBar&, double h) override {
        events.push_back("frame " + std::to_string(static_cast<int>(h)));
    }
    void hvDateToolBarYearChange(PeriodToolBar&, int year) override { events.push_back("year " + std::to_string(year)); }
};

class PeriodToolBarTest : public hv::test::AppFixture {
protected:
    // Mid-month at noon, so the day is the same in every zone the machine may have.
    void today(int year, int month) { clock().setWallNow(std::chrono::system_clock::from_time_t(at(year, month))); }
    static time_t at(int year, int month) {
        hv::DateComponents c;
        c.year = year, c.month = month, c.day = 15, c.hour = 12;
        return static_cast<time_t>(hv::Calendar(hv::TimeZone::gmt()).dateFromComponents(c).timeIntervalSince1970());
    }
    std::shared_ptr<PeriodToolBar> make(const std::string& type, std::optional<hv::Date> end = std::nullopt) {
        auto bar = PeriodToolBar::hvDateToolBar(type, end);
        bar->setType(type);
        bar->setToolDelegate(recorder);
        bar->layoutSubviews();
        return bar;
    }
    static std::string title(const PeriodToolBar& bar) { return bar.labelButton()->currentTitle(); }
    static bool canGoBack(const PeriodToolBar& bar) { return bar.leftBtn()->isEnabled(); }
    static bool canGoOn(const PeriodToolBar& bar) { return bar.rightBtn()->isEnabled(); }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(PeriodToolBarTest, MonthModeSpansJanuaryOfLastYearToThisMonth) {
    today(2017, 3);
    auto bar = make("M");
    EXPECT_EQ(title(*bar), "2017年3月");
    EXPECT_FALSE(canGoOn(*bar));
    EXPECT_TRUE(canGoBack(*bar));
    EXPECT_EQ(bar->frame().height(), 44);

    for (int i = 0; i < 14; ++i) bar->leftBtnClick();
    EXPECT_EQ(title(*bar), "2016年1月");
    EXPECT_FALSE(canGoBack(*bar));
    EXPECT_TRUE(canGoOn(*bar));
    ASSERT_EQ(recorder->events.size(), 14u);
    EXPECT_EQ(recorder->events.back(), "change 2016-1");

    for (int i = 0; i < 11; ++i) bar->rightBtnClick();
    EXPECT_EQ(title(*bar), "2016年12月");
    bar->rightBtnClick();
    EXPECT_EQ(title(*bar), "2017年1月");
    // The picker follows the steps: year 2017 is row 0, January row 0 of 1..12.
    EXPECT_EQ(bar->pickerView()->selectedRowInComponent(0), 0);
    EXPECT_EQ(bar->pickerView()->selectedRowInComponent(1), 0);
}

TEST_F(PeriodToolBarTest, YearModeStepsWholeYearsAndReportsTheUnchangedMonth) {
    today(2017, 6);
    auto bar = make("Y");
    EXPECT_EQ(title(*bar), "2017年");
    EXPECT_FALSE(canGoOn(*bar));
    bar->leftBtnClick();
    EXPECT_EQ(title(*bar), "2016年");
    EXPECT_FALSE(canGoBack(*bar));
    EXPECT_TRUE(canGoOn(*bar));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"change 2016-6"});
    EXPECT_EQ(bar->pickerView()->numberOfComponents(), 1u);
    EXPECT_EQ(bar->pickerView()->selectedRowInComponent(0), 1);  // 2017, 2016, 2015
}

TEST_F(PeriodToolBarTest, SpanModeStartsAtTheEndDateAndStopsAtTheStartMonth) {
    today(2017, 3);
    auto bar = PeriodToolBar::hvDateToolBar("S", hv::Date::fromTimeIntervalSince1970(double(at(2016, 2))));
    bar->setType("S");
    bar->startYear = 2015, bar->startMonth = 7, bar->endYear = 2016, bar->endMonth = 2;
    bar->layoutSubviews();
    EXPECT_EQ(title(*bar), "2016年2月");
    EXPECT_FALSE(canGoOn(*bar));
    for (int i = 0; i < 7; ++i) bar->leftBtnClick();
    EXPECT_EQ(title(*bar), "2015年7月");
    EXPECT_FALSE(canGoBack(*bar));
    // A month before the start, reached by other means, still steps back to January.
    bar->setMonth(3);
    bar->layoutSubviews();
    EXPECT_TRUE(canGoBack(*bar));
    bar->leftBtnClick();
    bar->leftBtnClick();
    EXPECT_EQ(title(*bar), "2015年1月");
    EXPECT_FALSE(canGoBack(*bar));
}

TEST_F(PeriodToolBarTest, DoneAppliesThePickerRowsThenClosesThePicker) {
    today(2017, 3);
    auto bar = make("M");
    bar->labelClick();
    EXPECT_EQ(bar->frame().height(), 244);
    EXPECT_FALSE(bar->btnDone()->isHidden());
    auto& picker = *bar->pickerView();
    // This year offers months up to the current one; last year all twelve.
    EXPECT_EQ(picker.numberOfRowsInComponent(1), 3u);
    ASSERT_TRUE(picker.pickRow(1, 0));
    EXPECT_EQ(picker.numberOfRowsInComponent(1), 12u);
    ASSERT_TRUE(picker.pickRow(4, 1));
    EXPECT_EQ(title(*bar), "2017年3月");  // nothing changes before done
    bar->btnDown();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"frame 244", "change 2016-5", "frame 44"}));
    EXPECT_EQ(title(*bar), "2016年5月");
    EXPECT_TRUE(bar->pickerView()->isHidden());
    EXPECT_EQ(bar->frame().height(), 44);
}

TEST_F(PeriodToolBarTest, DoneInYearModeReportsTheYear) {
    today(2017, 3);
    auto bar = make("Y");
    bar->labelClick();
    ASSERT_TRUE(bar->pickerView()->pickRow(1, 0));
    bar->btnDown();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"frame 244", "year 2016", "frame 44"}));
    EXPECT_EQ(title(*bar), "2016年");
}

TEST_F(PeriodToolBarTest, YearRowsNeverReadPastTheYearsList) {
    today(2015, 5);
    auto bar = make("M");
    EXPECT_EQ(bar->yearMonthArray()[0], std::vector<int>{2015});
    EXPECT_EQ(bar->pickerView()->numberOfRowsInComponent(0), 1u);

    today(2018, 1);  // a span bar offers its span, also before the years list begins
    auto span = make("S");
    span->startYear = 2000, span->startMonth = 1, span->endYear = 2018, span->endMonth = 1;
    span->labelClick();
    EXPECT_EQ(span->pickerView()->numberOfRowsInComponent(0), 19u);  // 2018 down to 2000
    span->btnDown();  // the first rows: 2018, January
    EXPECT_EQ(title(*span), "2018年1月");
}

// What a span bar's wheels show, year by year, as the host's bounds allow.
std::vector<std::string> spanWheels(PeriodToolBar& bar) {
    std::vector<std::string> shown;
    auto& picker = *bar.pickerView();
    for (std::size_t y = 0; y < picker.numberOfRowsInComponent(0); ++y) {
        EXPECT_TRUE(picker.pickRow(y, 0));
        std::string line = picker.titleForRow(y, 0) + ":";
        for (std::size_t m = 0; m < picker.numberOfRowsInComponent(1); ++m) line += " " + picker.titleForRow(m, 1);
        shown.push_back(line);
    }
    return shown;
}

// The picker offers exactly the months its arrows reach, and its month wheel is filled
// as it opens although the host set the bounds after making the bar.
TEST_F(PeriodToolBarTest, SpanPickerOffersExactlyTheMonthsOfTheSpan) {
    struct Case {
        int today, startYear, startMonth, endYear, endMonth;
        std::vector<std::string> wheels;
    } cases[] = {
        {2017, 2015, 7, 2016, 2, {"2016: 1 2", "2015: 7 8 9 10 11 12"}},
        {2016, 2016, 3, 2016, 5, {"2016: 3 4 5"}},
        {2018, 2014, 11, 2016, 1, {"2016: 1", "2015: 1 2 3 4 5 6 7 8 9 10 11 12", "2014: 11 12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wheels.front());
        today(c.today, 3);
        auto bar = PeriodToolBar::hvDateToolBar("S", hv::Date::fromTimeIntervalSince1970(double(at(c.endYear, c.endMonth))));
        bar->setType("S");
        bar->startYear = c.startYear, bar->startMonth = c.startMonth, bar->endMonth = c.endMonth, bar->endYear = c.endYear;
        bar->setToolDelegate(recorder);
        bar->layoutSubviews();
        bar->labelClick();
        EXPECT_GT(bar->pickerView()->numberOfRowsInComponent(1), 0u);  // never an empty month wheel
        EXPECT_EQ(spanWheels(*bar), c.wheels);
        // Done on the last year's first month: the span's first month.
        ASSERT_TRUE(bar->pickerView()->pickRow(0, 1));
        bar->btnDown();
        EXPECT_EQ(title(*bar), std::to_string(c.startYear) + "年" + std::to_string(c.startMonth) + "月");
        EXPECT_FALSE(canGoBack(*bar));
    }
}

TEST_F(PeriodToolBarTest, WithoutADelegateEveryActionStillUpdatesTheBar) {
    today(2017, 3);
    auto bar = PeriodToolBar::hvDateToolBar("M", std::nullopt);
    bar->setType("M");
    bar->leftBtnClick();
    bar->labelClick();
    bar->btnDown();
    bar->rightBtnClick();
    // Done applied the rows the step selected (February); the step on needs no bound.
    EXPECT_EQ(title(*bar), "2017年3月");
    EXPECT_EQ(bar->frame().height(), 44);
}

// The picker a date bar opens serves no field: it reads as what it picks, on both bars
// and in every kind, also once a host has switched the kind (the statistics do).
TEST_F(PeriodToolBarTest, TheOpenPickerReadsAsThePeriodItPicks) {
    today(2017, 3);
    struct Case {
        const char* type;
        const char* switchedTo;  // the kind a host sets after making the bar, if any
        bool since;
        const char* shown;
    };
    for (const Case& c : {Case{"M", nullptr, false, "picker 年月\n"}, Case{"Y", nullptr, false, "picker 年份\n"},
                          Case{"M", "Y", false, "picker 年份\n"}, Case{"Y", "M", false, "picker 年月\n"},
                          Case{"M", nullptr, true, "picker 年月\n"}, Case{"Y", nullptr, true, "picker 年份\n"}}) {
        SCOPED_TRACE(std::string(c.type) + (c.since ? " since" : "") + (c.switchedTo ? c.switchedTo : ""));
        auto host = std::make_shared<hv::ViewController>();
        auto window = show(host);
        std::shared_ptr<hv::Button> title;
        if (c.since) {
            auto bar = PeriodSinceToolBar::whDateToolBar(c.type, hv::Date::fromTimeIntervalSince1970(double(at(2015, 1))));
            bar->type = c.type;
            host->view()->addSubview(bar);
            title = bar->labelButton();
        } else {
            auto bar = make(c.type);
            if (c.switchedTo) bar->setType(c.switchedTo);
            host->view()->addSubview(bar);
            title = bar->labelButton();
        }
        settle();
        EXPECT_EQ(driver().screen().find("picker"), std::string::npos) << driver().screen();
        ASSERT_TRUE(driver().tap(title).ok) << driver().screen();
        settle();
        EXPECT_NE(driver().screen().find(c.shown), std::string::npos) << driver().screen();
    }
}

}  // namespace
