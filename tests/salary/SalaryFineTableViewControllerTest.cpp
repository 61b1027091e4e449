/*
 * Opens the payslip item details screen once per item type and checks the request it sends, the
 * wording of its rows and the total under them. The fixture's open() sets the type, month and
 * category code, shows the screen and settles, so an answer has to be queued before it is called.
 * The type number selects the look-up path, the request body and the way rows are worded and added
 * up. Most amounts are chosen so that a wrong rule would give a different total.
 */
#include "salary/details/SalaryFineTableViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "salary/details/SalaryFineAmounts.h"
#include "salary/details/SalaryFineCell.h"
#include "tests/salary/SalaryTestSupport.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using F = SalaryFineTableViewController;

class ItemDetailsTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    // Sets the inputs before the screen is shown, since showing it sends the request built from
    // them. The defaults are the month used by most tests here, March 2016.
    std::shared_ptr<F> open(int type, const std::string& code = "", int year = 2016, int month = 3) {
        auto details = std::dynamic_pointer_cast<F>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("salaryFineTVC"));
        details->type = type;
        details->year = year;
        details->month = month;
        // The code goes into both fields, so a case need not say which one its type sends: type 1
        // sends it as condition, types 2 and 3 as typeNo.
        details->mainCategoryNo = code;
        details->typeNo = code;
        // Year and month packed into one number: 2016 * 100 + 3 = 201603, the form type 1 sends as
        // its month.
        details->currentYearAndMonth = year * 100 + month;
        // Assigning the member releases the window of an earlier open() in the same test, while
        // the new one stays for the checks that follow.
        window = show(details);
        settle();
        return details;
    }
    // Gives null when the row is not an item cell, for instance when it is the placeholder row, so
    // a test must know that the row holds data.
    std::shared_ptr<SalaryFineCell> row(F& details, std::size_t section, std::size_t index) {
        return std::dynamic_pointer_cast<SalaryFineCell>(details.tableView()->cellForRowAtIndexPath({section, index}));
    }

    CampusZone zone;
    std::shared_ptr<Window> window;
};

TEST_F(ItemDetailsTest, EachTypeAsksItsOwnLookUpForThePayslipMonth) {
    // Type 1 asks by packed month and type 8 by first and last day; the others send the employee
    // number with separate year and month. Types 4, 5 and 6 are opened with a code, yet their
    // bodies must not carry it.
    struct Case {
        int type;
        const char* code;
        const char* path;
        Json body;
    } cases[] = {
        {1, "A1", F::kWagesPlusPath, {{"month", 201603}, {"condition", "A1"}}},
        {2, "3", F::kOverWorksPath, {{"empNo", "A0001"}, {"year", 2016}, {"month", 3}, {"typeNo", "3"}}},
        {3, "Y", F::kLeavesPath, {{"empNo", "A0001"}, {"year", 2016}, {"month", 3}, {"typeNo", "Y"}}},
        {4, "Q", F::kNoWorksPath, {{"empNo", "A0001"}, {"year", 2016}, {"month", 3}}},
        {5, "TS", F::kDelayAndLeavePath, {{"empNo", "A0001"}, {"year", 2016}, {"month", 3}}},
        {6, "UV", F::kCardExceptionPath, {{"empNo", "A0001"}, {"year", 2016}, {"month", 3}}},
        {7, "", F::kDormitoryPath, {{"empNo", "A0001"}, {"year", 2016}, {"month", 3}}},
        {8, "", F::kMealCardPath, {{"startDateStr", "2016/03/01"}, {"endDateStr", "2016/03/31"}}},
    };
    for (const auto& c : cases) {
        answer(c.path, Json::object());
        auto details = open(c.type, c.code);
        // The paths differ from case to case, so the count is 1 each time although the loop opens
        // eight screens.
        ASSERT_EQ(sent(c.path).size(), 1u) << c.type;
        EXPECT_EQ(bodyOf(sent(c.path).back()), c.body) << c.type;
        // No list in the answer: the one empty row and no total.
        auto empty = std::dynamic_pointer_cast<NoDataCell>(details->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(empty) << c.type;
        EXPECT_EQ(empty->noDataStrLabel()->text(), F::kEmptyText);
        EXPECT_EQ(details->totalText(0), "") << c.type;
    }
}

// The zones lie behind and ahead of UTC, up to 14 hours ahead for Kiritimati. A month end worked
// out as an instant and then printed in another zone could slip to a neighbouring day.
TEST_F(ItemDetailsTest, MealCardMonthsEndOnTheirLastDayInAnyZone) {
    struct Case {
        const char* zone;
        int year, month;
        const char *first, *last;
    } cases[] = {{"America/Los_Angeles", 2016, 3, "2016/03/01", "2016/03/31"},
                 {"Asia/Shanghai", 2016, 2, "2016/02/01", "2016/02/29"},
                 {"Pacific/Kiritimati", 2015, 12, "2015/12/01", "2015/12/31"}};
    for (const auto& c : cases) {
        // The device zone has to change before open(), which builds and sends the dates.
        TimeZone::setDevice(c.zone);
        answer(F::kMealCardPath, Json::object());
        open(8, "", c.year, c.month);
        // The same path is asked in each round and the requests pile up, so the last one belongs
        // to this case.
        Json body = bodyOf(sent(F::kMealCardPath).back());
        EXPECT_EQ(body["startDateStr"], c.first) << c.zone;
        EXPECT_EQ(body["endDateStr"], c.last) << c.zone;
    }
}

TEST_F(ItemDetailsTest, AttendanceRowsWordTheirMinutesAndAddWhatTheyShow) {
    // Only the minutes from timeDelay and timeLeave that a row words as late or early count: 15 +
    // 10 = 25.0. Adding the first row's hidden 9 would give 34, and adding the third row's 15
    // would give 40.
    answer(F::kDelayAndLeavePath,
           Json{{"atteemploymentList",
                 Json::array({{{"whatDate", "2016-03-08T00:00:00"}, {"remk", "TS"}, {"timeDelay", 15}, {"timeLeave", 9}},
                              {{"whatDate", "2016-03-14T00:00:00"}, {"remk", "S"}, {"timeLeave", 10}},
                              {{"whatDate", "2016-03-20T00:00:00"}, {"remk", ""}, {"sumQq", "0.26"}}})}});
    auto details = open(5);
    EXPECT_EQ(row(*details, 0, 0)->categoryNameLabel->text(), "2016年03月08日");
    EXPECT_EQ(row(*details, 0, 0)->plusAmountLabel->text(), "遲到：15分鐘");  // late wins over early
    EXPECT_EQ(row(*details, 0, 1)->plusAmountLabel->text(), "早退：10分鐘");
    EXPECT_EQ(row(*details, 0, 2)->plusAmountLabel->text(), "15分鐘");  // 15.6 cut to 15, adds nothing
    EXPECT_EQ(details->totalText(0), "總計:25.0分鐘");

    // Here sumQq is in hours and shown in minutes: 1.5 * 60 = 90. A record without it counts as 0
    // instead of failing, so the total stays 90.0.
    answer(F::kNoWorksPath, Json{{"atteemploymentList", Json::array({{{"whatDate", "2016-03-17T00:00:00"}, {"sumQq", "1.5"}},
                                                                      {{"whatDate", "2016-03-23T00:00:00"}}})}});
    details = open(4);
    EXPECT_EQ(row(*details, 0, 0)->plusAmountLabel->text(), "90分鐘");
    EXPECT_EQ(row(*details, 0, 1)->plusAmountLabel->text(), "0分鐘");
    EXPECT_EQ(details->totalText(0), "總計:90.0分鐘");

    // The counts arrive as text and are added as whole numbers, 1 + 2 = 3, with no decimal in the
    // total, unlike the minutes above.
    answer(F::kCardExceptionPath, Json{{"atteemploymentList", Json::array({{{"remk", "U"}, {"exceptionCount", "1"}},
                                                                           {{"remk", "V"}, {"exceptionCount", "2"}}})}});
    details = open(6);
    EXPECT_EQ(row(*details, 0, 0)->plusAmountLabel->text(), "上班異常：1次");
    EXPECT_EQ(row(*details, 0, 1)->plusAmountLabel->text(), "下班異常：2次");
    EXPECT_EQ(details->totalText(0), "總計:3次");
}

TEST_F(ItemDetailsTest, AmountsOvertimeAndDormitoryShowTheirRowsAndTotals) {
    // One amount is a JSON number and the other is text; both must be read. Whole amounts keep one
    // decimal, so 100 shows as 100.0, while the sum 100 + 50.25 shows as 150.25.
    answer(F::kWagesPlusPath, Json{{"wagesPluses", Json::array({{{"categoryName", "全勤獎"}, {"plusAmount", 100}, {"plusItem", "無遲到"}},
                                                                {{"categoryName", "交通補貼"}, {"plusAmount", "50.25"}}})}});
    auto details = open(1, "A1");
    EXPECT_EQ(row(*details, 0, 0)->plusAmountLabel->text(), "100.0元");
    EXPECT_EQ(row(*details, 0, 0)->plusItemsLabel->text(), "項目:無遲到");
    // The height is stored with the record, not asked from the cell.
    EXPECT_EQ(details->wagesPlusArray()[0].cellHeight, 66);  // two one-line texts
    EXPECT_EQ(details->totalText(0), "總計:150.25元");
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // details to read

    // Overtime is added in hours, 2 + 3.5 = 5.5, and keeps the unit H in both the rows and the
    // total.
    answer(F::kOverWorksPath, Json{{"omsList90DayList", Json::array({{{"wkDate", "2016-03-04T00:00:00"}, {"wkTimeNum2", "2"}},
                                                                     {{"wkDate", "2016-03-05T00:00:00"}, {"wkTimeNum2", "3.5"}}})}});
    details = open(2, "1");
    EXPECT_EQ(row(*details, 0, 1)->categoryNameLabel->text(), "2016年03月05日");
    EXPECT_EQ(row(*details, 0, 1)->plusAmountLabel->text(), "3.5H");
    EXPECT_EQ(details->totalText(0), "總計:5.5H");

    // One record becomes four rows, one per charge: 22.5 + 37.5 + 20 + 70 = 150.00. Counting the
    // second record would add 99 and give 249.00.
    answer(F::kDormitoryPath, Json{{"dormitorieList", Json::array({{{"waterPrice", 22.5}, {"electriPrice", 37.5},
                                                                     {"managePrice", 20}, {"stayPrice", 70}},
                                                                    {{"waterPrice", 99}}})}});
    details = open(7);
    EXPECT_EQ(details->tableView()->numberOfRowsInSection(0), 4u);
    EXPECT_EQ(row(*details, 0, 1)->categoryNameLabel->text(), "電費");
    EXPECT_EQ(row(*details, 0, 1)->plusAmountLabel->text(), "37.50元");
    EXPECT_EQ(details->totalText(0), "總計:150.00元");  // the first record only
}

TEST_F(ItemDetailsTest, MealCardDaysAreSectionsWithTheTotalAsSentUnderTheLast) {
    auto purchase = [](const char* at, const char* money, const char* exempt) {
        return Json{{"xfposday", at}, {"devName", "一食堂"}, {"xfusemoney", money}, {"isExempt", exempt}};
    };
    // The purchases come to 5.00 + 8.50 = 13.50, far from the 99.9 sent, so a total summed from
    // the rows could not pass. The second day is left empty to show that it still gets a section.
    answer(F::kMealCardPath,
           Json{{"days", Json::array({{{"day", "2016-03-02T00:00:00"},
                                       {"child", Json::array({purchase("2016-03-02T07:32:00", "5.00", "N"),
                                                              purchase("2016-03-02T17:58:00", "8.50", "Y")})}},
                                      {{"day", "2016-03-06T00:00:00"}, {"child", Json::array()}}})},
                {"cardPosCostFact", 99.9}});
    auto details = open(8);
    auto table = details->tableView();
    ASSERT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(table->headerTitleForSection(1), "2016年03月06日");
    EXPECT_EQ(table->numberOfRowsInSection(1), 0u);  // a day without purchases has no rows
    EXPECT_EQ(row(*details, 0, 0)->categoryNameLabel->text(), "07時32分");
    EXPECT_EQ(row(*details, 0, 1)->plusAmountLabel->text(), "一食堂8.50元(減免)");
    // The total belongs under the last section only, even though that day has no purchases.
    EXPECT_EQ(details->totalText(0), "");
    EXPECT_EQ(details->totalText(1), "總計:99.9元");  // as sent, not the rows' sum

    // Coming back asks again; a failure keeps what is shown.
    answer(F::kMealCardPath, Json{{"errormessage", "x"}}, 500);
    details->viewWillAppear(false);
    settle();
    EXPECT_EQ(sent(F::kMealCardPath).size(), 2u);
    // The array holds days, not purchases, so 2 means that both days survived the failed query.
    EXPECT_EQ(details->foodArray.size(), 2u);
}

}  // namespace
}  // namespace hv::test
