/*
 * Covers the salary report from the amount and month rules up to the search form and the chart.
 * Net pay text is cut to cents, and month ranges are kept between January 2016 and the month
 * before today; these rules are tested with plain tables of cases. The screen tests fix the clock
 * at June 2016, because the default range and the pickers depend on today. The search form passes
 * its two months to the report screen, which sends them as numbers and fills its title, chart and
 * labels from the answer.
 */
#include "salary/report/SalaryReportTableViewController.h"

#include "platform/testing/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "salary/report/NetPayValue.h"
#include "salary/report/SalaryReportRange.h"
#include "salary/report/SalaryReportSearchTableViewController.h"
#include "tests/salary/SalaryTestSupport.h"
#include "ui/fields/FormTextField.h"

namespace hv::test {
namespace {

namespace ReportRange = SalaryReportRange;

// Working on the text avoids binary rounding, where 4.35 * 100 comes out just under 435 and would
// lose a cent.
TEST(NetPayValueTest, CutsToCentsOnTheDecimalText) {
    // Extra digits are cut towards the lower value, not towards zero: 0.999 gives 99 cents but
    // -1.567 gives -157. Outer spaces are accepted, trailing zeros are dropped when shown, and
    // empty or malformed text gives no value at all.
    struct Case {
        const char* text;
        std::optional<long long> cents;
        const char* shown;
    } cases[] = {{"1234.56", 123456, "1234.56"}, {"4108.567", 410856, "4108.56"}, {"4000", 400000, "4000"},
                 {"4000.50", 400050, "4000.5"},  {" 12.05 ", 1205, "12.05"},     {"0.999", 99, "0.99"},
                 {"-1.567", -157, "-1.57"},      {"-2.500", -250, "-2.5"},        {"", std::nullopt, ""},
                 {"12a", std::nullopt, ""},      {"1.2.3", std::nullopt, ""}};
    for (const auto& c : cases) {
        auto v = NetPayValue::fromText(c.text);
        ASSERT_EQ(v.has_value(), c.cents.has_value()) << c.text;
        // Text without a value has nothing more to compare, and reading through the empty optional
        // would be undefined.
        if (!v) continue;
        EXPECT_EQ(v->cents, *c.cents) << c.text;
        EXPECT_EQ(v->text(), c.shown) << c.text;
    }
    EXPECT_DOUBLE_EQ(NetPayValue::fromText("1234.56")->value(), 1234.56);
}

TEST(SalaryReportRangeTest, DefaultRangeStaysWithinTheReportableMonths) {
    // The range is the three months before the current one, so June gives March to May. It crosses
    // a year end, as January 2017 gives October to December 2016, and it is shortened when it
    // would start before 201601.
    struct Case {
        ReportRange::YearMonth today;
        const char *start, *end;
    } cases[] = {{{2016, 3}, "201601", "201602"},   // would be 201512: the earliest month holds
                 {{2016, 6}, "201603", "201605"},
                 {{2017, 1}, "201610", "201612"},
                 {{2017, 3}, "201612", "201702"},
                 {{2017, 4}, "201701", "201703"}};
    for (const auto& c : cases) {
        auto range = ReportRange::defaultRange(c.today);
        EXPECT_EQ(range.start, c.start) << c.today.year << "-" << c.today.month;
        EXPECT_EQ(range.end, c.end) << c.today.year << "-" << c.today.month;
    }
}

TEST(SalaryReportRangeTest, ChecksOfStartAndEnd) {
    // With March 2016 as today, only 201601 and 201602 can be reported: the current month is not
    // finished and counts as too late.
    ReportRange::YearMonth march16{2016, 3};
    // The two checks are partly separate. A start of 201512 is too early, yet the end 201602 still
    // passes; a malformed start such as 20160 fails the end as well, since there is nothing to
    // compare it with. Equal months are a valid range of one.
    struct Case {
        const char *start, *end;
        bool startOk, endOk;
    } cases[] = {{"201601", "201602", true, true},  {"201512", "201602", false, true},
                 {"201602", "201601", true, false}, {"201602", "201602", true, true},
                 {"201603", "201603", false, false}, {"201613", "201602", false, false},
                 {"20160", "201602", false, false}, {"2016a1", "201602", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReportRange::startCheck(c.start, march16), c.startOk) << c.start;
        EXPECT_EQ(ReportRange::endCheck(c.end, c.start, march16), c.endOk) << c.start << "~" << c.end;
    }
    // In January 2017 the last reportable month is December 2016, so an end of 201701 fails.
    EXPECT_TRUE(ReportRange::searchable("201601", "201612", {2017, 1}));
    EXPECT_FALSE(ReportRange::searchable("201601", "201701", {2017, 1}));
}

TEST(SalaryReportRangeTest, PickerYearsRunFrom2016ToThisYear) {
    auto start = ReportRange::startYears({2017, 1});
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[0].year, "2016");
    EXPECT_EQ(start[0].monthArray.size(), 12u);
    EXPECT_EQ(start[1].year, "2017");
    EXPECT_TRUE(start[1].monthArray.empty());  // listed, but no month yet

    // The first year begins at the start month, years between are full and the last stops at the
    // month before today. When start and limit share a year both cuts apply, leaving only March
    // for 201803. Without a start there is nothing to offer.
    auto end = ReportRange::endYears("201611", {2018, 4});
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[0], (YearAndMonthModel{"2016", {11, 12}}));
    EXPECT_EQ(end[1].monthArray.size(), 12u);
    EXPECT_EQ(end[2], (YearAndMonthModel{"2018", {1, 2, 3}}));
    EXPECT_EQ(ReportRange::endYears("201803", {2018, 4}), (std::vector<YearAndMonthModel>{{"2018", {3}}}));
    EXPECT_TRUE(ReportRange::endYears("", {2018, 4}).empty());
}

class SalaryReportScreenTest : public AppFixture {
protected:
    void SetUp() override {
        // With 20 June 2016 as today, the default range is 201603 to 201605, and May is the last
        // month on offer.
        setToday(clock(), dayAt(2016, 6, 20));
        loginAs("A0001");
    }
    template <class T>
    std::shared_ptr<T> make(const char* id) {
        return std::dynamic_pointer_cast<T>(Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier(id));
    }
    CampusZone zone;
    std::shared_ptr<Window> window;
};

TEST_F(SalaryReportScreenTest, SearchStartsOnTheDefaultRangeAndOpensTheReport) {
    auto search = make<SalaryReportSearchTableViewController>("salaryReSeaTVC");
    ASSERT_TRUE(search);
    // A plain root sits below the search screen, so the search is pushed as in the app and has a
    // navigation controller on which to open the report.
    auto root = std::make_shared<ViewController>();
    window = show(root);
    root->navigationController()->pushViewController(search, false);
    settle();
    EXPECT_EQ(search->startDateTextField->text(), "201603");
    EXPECT_EQ(search->endDateTextField->text(), "201605");
    EXPECT_TRUE(search->searchBtn->isEnabled());

    // The end field's picker starts at the start month and stops at last month.
    ASSERT_TRUE(driver().tap(search->endDateTextField).ok);
    EXPECT_EQ(search->yearAndMonthArray, (std::vector<YearAndMonthModel>{{"2016", {3, 4, 5}}}));
    EXPECT_FALSE(driver().pickRow("yearMonthPicker", 3, 1).ok);
    ASSERT_TRUE(driver().pickRow("yearMonthPicker", 1, 1).ok) << driver().screen();
    ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
    // Index 1 of the offered months 3, 4, 5 is April. The later typing check relies on this
    // shorter end.
    EXPECT_EQ(search->endDateTextField->text(), "201604");

    // Typing a start after the end disables the search.
    search->startDateTextField->setText("20160");
    EXPECT_TRUE(search->startDateTextField->becomeFirstResponder());
    // The call proposes adding one character at position 5 of 20160, giving 201605, which is after
    // the end 201604. Had the end stayed at 201605 the months would be equal and the search still
    // enabled.
    search->shouldChangeCharactersInRange(*search->startDateTextField, {5, 0}, "5");
    EXPECT_FALSE(search->searchBtn->isEnabled());
    EXPECT_DOUBLE_EQ(search->searchBtn->alpha(), 0.4);
    search->shouldChangeCharactersInRange(*search->startDateTextField, {5, 0}, "2");
    EXPECT_TRUE(search->searchBtn->isEnabled());
    // The two calls above only ask about an edit, so the complete month is set directly before the
    // search.
    search->startDateTextField->setText("201602");
    search->view()->endEditing(true);

    answer(SalaryReportTableViewController::kPath, Json{{"salaryList", Json::array()}});
    ASSERT_TRUE(driver().tap("查詢").ok) << driver().screen();
    settle();
    auto report = std::dynamic_pointer_cast<SalaryReportTableViewController>(search->navigationController()->topViewController());
    ASSERT_TRUE(report);
    auto body = bodyOf(sent(SalaryReportTableViewController::kPath).back());
    // The text months 201602 and 201604 are split into separate year and month numbers.
    EXPECT_EQ(body, (Json{{"startYear", 2016}, {"endYear", 2016}, {"startMonth", 2}, {"endMonth", 4}}));
    EXPECT_EQ(report->title(), "暫無薪資信息");
    EXPECT_EQ(report->avgSalaryLabel->text(), "0.00");
}

TEST_F(SalaryReportScreenTest, TheReportChartsNetPayCutToCentsWithAveragesAndTotals) {
    auto month = [](const char* m, Json pay) { return Json{{"year", "2016"}, {"month", m}, {"realPaySalary", pay}}; };
    // Pay and averages come as text or as numbers, and both forms must be read. The sent total
    // matches the cut amounts: 1234.56 + 4108.56 + 3990 = 9333.12, and a third of it is 3111.04.
    answer(SalaryReportTableViewController::kPath,
           Json{{"salaryList", Json::array({month("1", "1234.56"), month("2", "4108.567"), month("3", 3990)})},
                {"avgSalary", 3111.04}, {"salaryCount", "9333.12"}, {"avgCash", 100}, {"cashCount", 300.005},
                {"factSYear", 2016}, {"factSMonth", 1}, {"factEYear", 2016}, {"factEMonth", 3}});
    auto report = make<SalaryReportTableViewController>("salaryReportTVC");
    ASSERT_TRUE(report);
    // The asked range starts in December 2015 but the answer says January 2016, so the title shows
    // which of the two is used.
    report->startYear = 2015;
    report->startMonth = 12;
    report->endYear = 2016;
    report->endMonth = 3;
    window = show(report);
    settle();
    EXPECT_EQ(report->title(), "2016/01 ~ 2016/03薪資報表");
    EXPECT_EQ(report->titleSource, (std::vector<std::string>{"2016.1", "2016.2", "2016.3"}));
    EXPECT_EQ(report->dataSource, (std::vector<double>{1234.56, 4108.56, 3990}));
    EXPECT_EQ(report->infoOfDot(*report->lineChartView, 0), "1234.56");
    EXPECT_EQ(report->avgSalaryLabel->text(), "3111.04");
    EXPECT_EQ(report->realSalaryTotalLabel->text(), "9333.12");
    EXPECT_EQ(report->avgBonusLabel->text(), "100.00");
    ASSERT_EQ(report->lineChartView->drawnLines().size(), 1u);
    EXPECT_EQ(report->lineChartView->drawnLines()[0].dots.size(), 3u);

    // An empty answer keeps the chart and says so in the title; a failure keeps all.
    answer(SalaryReportTableViewController::kPath, Json{{"salaryList", Json::array()}, {"avgSalary", 0}});
    report->querySalaryReport();
    settle();
    EXPECT_EQ(report->title(), "暫無薪資信息");
    EXPECT_EQ(report->dataSource.size(), 3u);
    EXPECT_EQ(report->lineChartView->drawnLines()[0].dots.size(), 3u);
    // The labels follow the new answer even though the chart keeps its old dots.
    EXPECT_EQ(report->avgSalaryLabel->text(), "0.00");
}

}  // namespace
}  // namespace hv::test
