/*
 * Checks what a picker sheet hands to its callback when it is submitted or cancelled, and how it
 * is placed over the host's view. The fixture pins the time zone and the clock and collects the
 * reported strings in one shared list. A test sets a sheet up as a date or list picker, may show
 * it or pick a value, then submits or cancels and compares that list in order.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"
#include "ui/pickers/TitledPickerSheet.h"

namespace {

class TitledPickerSheetTest : public ::testing::Test {
protected:
    hv::ManualClockScope clock;
    std::shared_ptr<hv::ViewController> host = std::make_shared<hv::ViewController>();
    std::vector<std::string> reported;
    // Read while the members are initialised, so before the constructor body changes the zone; the
    // destructor can then put the earlier one back.
    std::string zone = hv::TimeZone::device().name();

    TitledPickerSheetTest() {
        hv::TimeZone::setDevice("Asia/Shanghai");
        clock.clock().setWallNow(hv::WallTime(std::chrono::seconds(1456763400)));  // 2016-03-01 00:30 there
        host->view();
    }
    ~TitledPickerSheetTest() override { hv::TimeZone::setDevice(zone); }

    std::shared_ptr<TitledPickerSheet> sheet() {
        auto s = TitledPickerSheet::make();
        s->block = [this](const std::string& v) { reported.push_back(v); };
        return s;
    }
};

TEST_F(TitledPickerSheetTest, DoneWithoutAChoiceReportsTodayOrTheFirstItem) {
    auto date = sheet();
    date->setDateViewWithTitle("選擇日期");
    date->showPickView(*host);
    EXPECT_EQ(date->superview(), host->view().get());
    date->submit();
    auto list = sheet();
    list->setDataViewWithItem({"男", "女"}, "性別");
    list->submit();
    auto empty = sheet();
    // With no row to choose from, submitting still makes one report, an empty string.
    empty->setDataViewWithItem({}, "空");
    empty->submit();
    EXPECT_EQ(reported, (std::vector<std::string>{"2016-03-01", "男", ""}));
    EXPECT_EQ(date->superview(), nullptr);
    EXPECT_EQ(date->bgView()->superview(), nullptr);
}

TEST_F(TitledPickerSheetTest, ChoicesAreReportedAndCancelReportsNothing) {
    auto list = sheet();
    list->setDataViewWithItem({"男", "女"}, "性別");
    list->pickerView()->pickRow(1, 0);
    list->submit();
    auto date = sheet();
    date->setDateViewWithTitle("選擇日期");
    // Three days before 00:30 on 1 March is 00:30 on 27 February; in UTC that moment is still the
    // 26th.
    date->datePicker()->pickDate(hv::Date::fromTimeIntervalSince1970(1456763400 - 86400 * 3));
    date->submit();
    EXPECT_EQ(reported, (std::vector<std::string>{"女", "2016-02-27"}));

    auto cancelled = sheet();
    cancelled->setDataViewWithItem({"男"}, "性別");
    cancelled->showPickView(*host);
    cancelled->cancel();
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(cancelled->superview(), nullptr);
}

TEST_F(TitledPickerSheetTest, SheetSlidesUpToItsFrameOverADimmedScreen) {
    auto list = sheet();
    list->setDataViewWithItem({"男"}, "性別");
    EXPECT_EQ(list->frame(), hv::Rect(0, 667 - 340, 375, 340));
    list->showPickView(*host);
    EXPECT_EQ(list->frame(), hv::Rect(0, 667 - 340, 375, 340));
    EXPECT_EQ(list->bgView()->backgroundColor(), (hv::Color{0, 0, 0, 0.3}));
    EXPECT_EQ(list->titleLabel()->text(), "性別");
}

}  // namespace
