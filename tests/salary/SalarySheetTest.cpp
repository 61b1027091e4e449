/*
 * Tests the payslip sheet view: how a record becomes labelled values, which item buttons can be
 * pressed, what a press tells the host and how the columns fit the screen width. Records are built
 * from JSON and handed to reloadData(), which fills the labels and enables the buttons in one
 * pass. A recording host stands in for the screen that would open details and keeps the taps in
 * order. The screen size is shared by the whole process, so it is reset after each test.
 */
#include "salary/sheet/Salary.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "salary/records/EmpSalaryDetails.h"
#include "salary/sheet/SalaryDelegate.h"

namespace {

struct Tap {
    // Empty when the item has no category, which is kept apart from a code that is an empty
    // string.
    std::optional<std::string> code;
    std::string title;
    int type;
};

class RecordingSheetHost : public SalaryDelegate {
public:
    void btnClickWithMainCategoryNo(const std::optional<std::string>& code, const std::string& title, int type) override {
        taps.push_back({code, title, type});
    }
    void pushToContUs() override { ++contacts; }
    std::vector<Tap> taps;
    int contacts = 0;
};

class SalarySheetTest : public ::testing::Test {
protected:
    void TearDown() override { hv::Screen::resetForTesting(); }
    // Takes the JSON by value, so adding the employee number does not touch the caller's data.
    // Without that number the sheet would treat the record as missing and clear itself.
    EmpSalaryDetails record(hv::Json fields) {
        fields["empNo"] = "A0001";
        return hv::recordFromJson<EmpSalaryDetails>(fields);
    }
};

TEST_F(SalarySheetTest, ValuesCarryTheirUnitsAndOnlyTheExactTextZeroDisablesAnItem) {
    hv::Screen::setMainSize(375, 667);
    Salary sheet(hv::Rect(0, 0, 375, 1050));
    // The overtime pairs are set against each other, zero hours with pay or hours with zero pay,
    // so each button's state shows which of the two decides it.
    sheet.reloadData(record({{"countDay", "21.75"},
                             {"lateworkMin", "25"},
                             {"medicalDay", "1"},
                             {"swingCardExceptCount", "2"},
                             {"overtimeFir", "0"},
                             {"overtimePayFir", "12.5"},
                             {"overtimeThr", "0"},
                             {"overtimePayThr", "12.5"},
                             {"overtimeSen", "3"},
                             {"overtimePaySen", "0"},
                             {"bonus1", "0.00"},
                             {"bonus2", "99"},
                             {"bank", "工商銀行"},
                             {"salaryInfoId", 7},
                             {"unknownKey", "ignored"}}));
    EXPECT_EQ(sheet.valueLabel("workDays")->text(), "21.75天");
    EXPECT_EQ(sheet.valueLabel("lateTime")->text(), "25分钟");
    EXPECT_EQ(sheet.valueLabel("treatTime")->text(), "1天");
    EXPECT_EQ(sheet.valueLabel("cardExpTime")->text(), "2次");
    EXPECT_EQ(sheet.valueLabel("bonus1")->text(), "0.00元");  // bonus2 is shown nowhere
    EXPECT_EQ(sheet.valueLabel("bankName")->text(), "工商銀行");

    struct Case {
        int tag;
        bool enabled;
    } cases[] = {
        {101, false},  // weekday overtime follows its hours ("0")
        {102, true},   // statutory-holiday follows its pay (12.5), not its hours
        {103, false},  // rest-day follows its pay ("0")
        {21, true},    // "0.00" is not "0"
        {113, false},  // lottery prize absent: an empty line and a disabled button
    };
    for (const auto& c : cases) {
        auto button = sheet.itemButton(c.tag);
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.tag;
        EXPECT_EQ(button->alpha(), c.enabled ? 1.0 : 0.4) << c.tag;
    }
    EXPECT_EQ(sheet.valueLabel("mocaiLabel")->text(), "");
}

TEST_F(SalarySheetTest, ARecordWithoutEmployeeNumberClearsEveryLineAndDisablesEveryItem) {
    Salary sheet(hv::Rect(0, 0, 375, 1050));
    // A filled sheet comes first; on a new one the empty labels would prove nothing about
    // clearing.
    sheet.reloadData(record({{"baseSal", "2100"}}));
    EXPECT_EQ(sheet.valueLabel("baseSalary")->text(), "2100元");
    sheet.reloadData(EmpSalaryDetails{});
    EXPECT_EQ(sheet.valueLabel("baseSalary")->text(), "");
    for (int tag : {11, 12, 21, 31, 32, 41, 51, 52, 61, 71, 81, 91, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                    111, 112, 113, 114})
        EXPECT_FALSE(sheet.itemButton(tag)->isEnabled()) << tag;
}

TEST_F(SalarySheetTest, ItemButtonsHandTheirCategoryTitleAndTypeToTheHost) {
    Salary sheet(hv::Rect(0, 0, 375, 1050));
    auto host = std::make_shared<RecordingSheetHost>();
    sheet.delegate = host;
    // The tags are pressed in the same order as the expected list below, which is compared by
    // position.
    for (int tag : {61, 51, 101, 105, 104, 108, 109, 111, 112}) sheet.itemButton(tag)->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    sheet.contactLink()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    // The last number is the item type that the details screen takes: 1 for amounts, 2 for
    // overtime, 3 for leave, and so on to 8 for meals. Housing and meals have no category, so
    // their code is empty.
    std::vector<std::tuple<std::optional<std::string>, std::string, int>> expected = {
        {"K1", "夜班津貼", 1}, {"F1", "獎金加項", 1}, {"1", "平日加班", 2},  {"Y", "事假時數", 3},
        {"Q", "曠工時數", 4},  {"TS", "遲到早退", 5}, {"UV", "刷卡異常", 6}, {std::nullopt, "住宿費", 7},
        {std::nullopt, "伙食費", 8}};
    // A fatal check, because the loop indexes the taps by the expected count and would read past
    // the end if a tap were lost.
    ASSERT_EQ(host->taps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host->taps[i].code, std::get<0>(expected[i])) << i;
        EXPECT_EQ(host->taps[i].title, std::get<1>(expected[i])) << i;
        EXPECT_EQ(host->taps[i].type, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(host->contacts, 1);

    // Without a host a tap does nothing.
    host.reset();
    sheet.itemButton(61)->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
}

TEST_F(SalarySheetTest, ANarrowScreenTakesTheCompactColumns) {
    // At 320 points the right half starts 58.5 after the value column, at 253.5; at 375 it starts
    // at 291 and the font grows from 11 to 13.
    struct Case {
        double width;
        double valueX, rightHalfX, valueFont;
    } cases[] = {{320, 195, 195 + 58.5, 11}, {375, 215, 291, 13}};
    // Filled in case order, so index 0 is the narrow screen and index 1 the wide one.
    std::vector<double> linkY;
    for (const auto& c : cases) {
        hv::Screen::setMainSize(c.width, 568);
        Salary sheet(hv::Rect(0, 0, c.width, 1050));
        EXPECT_EQ(sheet.isCompact(), c.width == 320);
        EXPECT_EQ(sheet.valueLabel("workDays")->frame().x(), c.valueX) << c.width;
        EXPECT_EQ(sheet.valueLabel("specAllow")->frame().x(), c.rightHalfX) << c.width;
        EXPECT_EQ(sheet.valueLabel("workDays")->font().size, c.valueFont) << c.width;
        linkY.push_back(sheet.contactLink()->frame().y());
    }
    // The note and the hint wrap into more lines on the narrow screen, so the link sits lower.
    EXPECT_GT(linkY[0], linkY[1]);
}

}  // namespace
