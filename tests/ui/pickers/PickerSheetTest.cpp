#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "ui/pickers/PickerSheet.h"

namespace {

struct DoneRecorder : PickerSheetDelegate {
    bool answers = true;
    std::vector<std::string> results;
    bool answersDone() const override { return answers; }
    void toobarDonBtnHaveClick(PickerSheet&, const std::string& result) override { results.push_back(result); }
};

class PickerSheetTest : public ::testing::Test {
protected:
    hv::ManualClockScope clock;
    std::shared_ptr<DoneRecorder> recorder = std::make_shared<DoneRecorder>();
    std::shared_ptr<hv::View> window = std::make_shared<hv::View>(hv::Rect(0, 0, 375, 667));
    std::string zone = hv::TimeZone::device().name();

    ~PickerSheetTest() override { hv::TimeZone::setDevice(zone); }

    // The rankings' lists: years newest first, then months padded to two places.
    static std::vector<ZHPickElement> yearsAndMonths() {
        std::vector<std::string> years{"2016年", "2015年"}, months;
        for (int m = 1; m <= 12; ++m) months.push_back((m < 10 ? " " : "") + std::to_string(m) + "月");
        return {years, months};
    }
    std::shared_ptr<PickerSheet> open(std::vector<ZHPickElement> list, bool nav = false) {
        auto sheet = PickerSheet::initPickviewWithArray(std::move(list), nav);
        sheet->delegate = recorder;
        window->addSubview(sheet);
        return sheet;
    }
    static std::shared_ptr<hv::Button> button(PickerSheet& sheet, const std::string& title) {
        for (auto& sub : sheet.toolbar()->subviews())
            if (auto b = std::dynamic_pointer_cast<hv::Button>(sub); b && b->currentTitle() == title) return b;
        return nullptr;
    }
};

TEST_F(PickerSheetTest, ListFormsReportTheirChoiceOrTheirFirstRows) {
    auto sheet = open(yearsAndMonths());
    EXPECT_TRUE(sheet->isLevelArray());
    button(*sheet, "确定    ")->tap();
    EXPECT_EQ(recorder->results, std::vector<std::string>{"2016年 1月"});
    EXPECT_EQ(sheet->superview(), nullptr);

    sheet = open(yearsAndMonths());
    sheet->pickerView()->pickRow(2, 1);
    button(*sheet, "确定    ")->tap();
    EXPECT_EQ(recorder->results.back(), "2016年 3月");

    sheet = open({std::string("甲"), std::string("乙")});
    EXPECT_TRUE(sheet->isLevelString());
    sheet->doneClick();
    EXPECT_EQ(recorder->results.back(), "甲");
    sheet = open({std::string("甲"), std::string("乙")});
    sheet->pickerView()->pickRow(1, 0);
    sheet->doneClick();
    EXPECT_EQ(recorder->results.back(), "乙");
}

TEST_F(PickerSheetTest, TwoLevelListReportsThePickedGroupAndItem) {
    std::vector<ZHPickElement> groups{PickerSheetGroup{"2016年", {"第1周", "第2周"}}, PickerSheetGroup{"2015年", {"第52周", "第53周"}}};
    auto sheet = open(groups);
    EXPECT_TRUE(sheet->isLevelDic());
    sheet->doneClick();
    EXPECT_EQ(recorder->results.back(), "2016年第1周");

    sheet = open(groups);
    sheet->pickerView()->pickRow(1, 0);
    EXPECT_EQ(sheet->pickerView()->titleForRow(1, 1), "第53周");
    sheet->pickerView()->pickRow(1, 1);
    sheet->doneClick();
    EXPECT_EQ(recorder->results.back(), "2015年第53周");
}

TEST_F(PickerSheetTest, CancelAndDelegatesThatTakeNothingCloseTheSheetSilently) {
    auto sheet = open(yearsAndMonths());
    button(*sheet, "    取消")->tap();
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_TRUE(recorder->results.empty());

    recorder->answers = false;
    sheet = open(yearsAndMonths());
    sheet->doneClick();
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_TRUE(recorder->results.empty());
}

TEST_F(PickerSheetTest, SheetSitsAtTheBottomOrFiftyPointsAboveIt) {
    auto sheet = open(yearsAndMonths());
    EXPECT_EQ(sheet->frame().maxY(), hv::Screen::mainSize().height);
    EXPECT_EQ(sheet->frame().height(), sheet->pickeviewHeight() + 40);
    auto lifted = open(yearsAndMonths(), true);
    EXPECT_EQ(lifted->frame().maxY(), hv::Screen::mainSize().height - 50);
}

TEST_F(PickerSheetTest, DateFormReportsTheDayPickedInTheDeviceZone) {
    hv::TimeZone::setDevice("Asia/Shanghai");
    // 2016-03-01 00:30 in Shanghai is still February the 29th in universal time.
    auto picked = hv::Date::fromTimeIntervalSince1970(1456763400);
    auto sheet = PickerSheet::initDatePickWithDate(picked, hv::DatePicker::Mode::Date, false);
    sheet->delegate = recorder;
    EXPECT_EQ(sheet->datePicker()->locale(), "zh_CN");
    sheet->doneClick();
    EXPECT_EQ(recorder->results.back(), "2016-03-01 00:30:00 +0800");
}

}  // namespace
