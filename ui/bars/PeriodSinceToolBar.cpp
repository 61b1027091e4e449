/*
 * Lets a user step through months or years with two arrows or pick a period from a wheel, and
 * reports the choice to a weak delegate. whDateToolBar builds the bar, its lists and its picker;
 * type and the start and end fields are left to the host, and the arrow rules and row counts read
 * them each time they run. Arrow presses go through changeMonth, the done button through btnDown.
 * layoutSubviews brings height, title and arrows back in line with the current state.
 */
#include "ui/bars/PeriodSinceToolBar.h"

#include <algorithm>

#include "core/CampusCalendar.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "ui/bars/PeriodPickerName.h"

namespace {

// The start is a campus day, as the bar's years are the campus's.
hv::DateComponents split(hv::Date d) { return CampusCalendar::calendar().components(d); }

std::string yearMonthTitle(int year, int month) { return std::to_string(year) + "年" + std::to_string(month) + "月"; }
std::string yearTitle(int year) { return std::to_string(year) + "年"; }

std::shared_ptr<hv::Button> barButton(const std::string& title, hv::Rect frame) {
    auto b = hv::Button::buttonWithType(hv::Button::Type::System);
    b->setTitle(title);
    b->setFrame(frame);
    return b;
}

}  // namespace

// The button members are weak, so the subview list has to keep the buttons alive after the local
// pointers go. At a width of 375 the title spans 60 to 255, the right arrow 263 to 307 and the
// done button 315 to 367.
PeriodSinceToolBar::PeriodSinceToolBar() {
    // The bar's look: two arrows around the title, and the done button at the right.
    double w = hv::Screen::mainSize().width;
    setFrame({0, 0, w, kBarHeight});
    auto left = barButton("<", {8, 0, 44, kBarHeight});
    auto title = barButton("", {60, 0, w - 180, kBarHeight});
    auto right = barButton(">", {w - 112, 0, 44, kBarHeight});
    auto done = barButton("完成", {w - 60, 0, 52, kBarHeight});
    done->setHidden(true);
    for (auto& b : {left, title, right, done}) addSubview(b);
    leftBtn_ = left;
    labelButton_ = title;
    rightBtn_ = right;
    btnDone_ = done;
    auto now = CampusCalendar::today();
    year = now.year;
    month = now.month;
}

// Runs from whDateToolBar once a shared pointer owns the bar; a bar made with the constructor
// alone has buttons without actions.
void PeriodSinceToolBar::wire() {
    auto on = [this](void (PeriodSinceToolBar::*fn)()) {
        return hv::guarded(this, [this, fn](hv::Control&) { (this->*fn)(); });
    };
    leftBtn()->addTarget(hv::ControlEvent::TouchUpInside, on(&PeriodSinceToolBar::leftBtnClick));
    rightBtn()->addTarget(hv::ControlEvent::TouchUpInside, on(&PeriodSinceToolBar::rightBtnClick));
    labelButton()->addTarget(hv::ControlEvent::TouchUpInside, on(&PeriodSinceToolBar::labelClick));
    btnDone()->addTarget(hv::ControlEvent::TouchUpInside, on(&PeriodSinceToolBar::btnDown));
}

// The type argument decides only the first period and title. It is not stored in the bar's type
// field, which the host sets itself for later steps to go by months.
std::shared_ptr<PeriodSinceToolBar> PeriodSinceToolBar::whDateToolBar(const std::string& type, hv::Date andStartDate) {
    auto bar = std::make_shared<PeriodSinceToolBar>();
    bar->wire();
    auto now = CampusCalendar::today();
    auto start = split(andStartDate);
    bar->year = now.year;
    bar->month = now.month;
    std::string title;
    if (type == "S") {
        bar->year = start.year;
        bar->month = start.month;
        title = yearMonthTitle(bar->year, bar->month);
    } else if (type == "M") {
        title = yearMonthTitle(now.year, now.month);
    } else {
        title = yearTitle(now.year);
    }
    bar->labelButton()->setTitle(title);
    // Latest year first, so row 0 is the current year, as numberOfRowsInComponent assumes. A start
    // in 2022 seen in 2024 gives 2024, 2023, 2022.
    for (int y = now.year; y >= start.year; --y) bar->yearMonthArray_[0].push_back(y);
    for (int m = 1; m <= 12; ++m) bar->yearMonthArray_[1].push_back(bar->year == now.year ? m : 13 - m);

    double w = hv::Screen::mainSize().width;
    auto picker = std::make_shared<hv::PickerView>(hv::Rect(0, kBarHeight, w, 200));
    picker->setDataSource(bar);
    picker->setDelegate(bar);
    picker->setHidden(true);
    bar->addSubview(picker);
    bar->pickerView_ = picker;
    picker->setAccessibilityLabel(periodPickerName(bar->isMonthType()));
    picker->reloadAllComponents();

    hv::Rect f = bar->frame();
    bar->setFrame({f.x(), f.y(), w, kBarHeight});
    bar->setBackgroundColor(hv::Color::white());
    return bar;
}

void PeriodSinceToolBar::leftBtnClick() {
    changeMonth(false);
    if (auto d = toolDelegate.lock()) d->whDateToolBarChange(*this, year, month);
}

void PeriodSinceToolBar::rightBtnClick() {
    changeMonth(true);
    if (auto d = toolDelegate.lock()) d->whDateToolBarChange(*this, year, month);
}

// Months wrap over the year end: December 2023 forward gives January 2024, and January back gives
// December of the year before. The step tests no limit; applyArrowRules then disables an arrow
// that has reached its end.
void PeriodSinceToolBar::changeMonth(bool forward) {
    if (isMonthType()) {
        if (forward) {
            if (month == 12) month = 1, ++year;
            else ++month;
        } else {
            if (month == 1) month = 12, --year;
            else --month;
        }
    } else {
        year += forward ? 1 : -1;
    }
    applyArrowRules();
    if (auto picker = pickerView()) {
        auto rowOf = [](const std::vector<int>& list, int value) {
            return static_cast<std::size_t>(std::find(list.begin(), list.end(), value) - list.begin());
        };
        picker->selectRow(rowOf(yearMonthArray_[0], year), 0, false);
        if (isMonthType()) picker->selectRow(rowOf(yearMonthArray_[1], month), 1, false);
    }
    writeTitle();
}

// For "S" the left arrow also stops at January of the start year, so a step cannot lead to a year
// before startYear. For "M" in March 2024 the range runs from January 2023 to March 2024; the year
// type runs from startYear to the current year.
void PeriodSinceToolBar::applyArrowRules() {
    auto left = leftBtn(), right = rightBtn();
    if (!left || !right) return;
    auto now = CampusCalendar::today();
    if (type == "S") {
        left->setEnabled(!(year == startYear && (month == startMonth || month == 1)));
        right->setEnabled(year < endYear || (year == endYear && month < endMonth));
    } else if (type == "M") {
        left->setEnabled(!(month == 1 && year == now.year - 1));
        right->setEnabled(!(month == now.month && year == now.year));
    } else {
        left->setEnabled(year != startYear);
        right->setEnabled(year != now.year);
    }
}

void PeriodSinceToolBar::writeTitle() {
    if (auto title = labelButton()) title->setTitle(isMonthType() ? yearMonthTitle(year, month) : yearTitle(year));
}

// Toggles the picker, and the done button with it. Layout runs before the delegate call so that
// the bar already has its new height when the host hears of it.
void PeriodSinceToolBar::labelClick() {
    auto picker = pickerView();
    if (!picker) return;
    picker->setHidden(!picker->isHidden());
    if (auto done = btnDone()) done->setHidden(picker->isHidden());
    setNeedsLayout();
    layoutIfNeeded();
    if (auto d = toolDelegate.lock()) d->whDateToolBarFrameChange(*this, picker->isHidden() ? kBarHeight : kOpenHeight);
}

// A row outside the list keeps the current value. labelClick comes last because it toggles: the
// done button shows only while the picker is open, so the call closes it.
void PeriodSinceToolBar::btnDown() {
    auto picker = pickerView();
    if (!picker) return;
    auto at = [](const std::vector<int>& list, int row, int fallback) {
        return row >= 0 && static_cast<std::size_t>(row) < list.size() ? list[static_cast<std::size_t>(row)] : fallback;
    };
    if (isMonthType()) {
        year = at(yearMonthArray_[0], picker->selectedRowInComponent(0), year);
        month = at(yearMonthArray_[1], picker->selectedRowInComponent(1), month);
        if (auto d = toolDelegate.lock()) d->whDateToolBarChange(*this, year, month);
    } else {
        year = at(yearMonthArray_[0], picker->selectedRowInComponent(0), year);
        if (auto d = toolDelegate.lock()) d->whDateToolBarYearChange(*this, year);
    }
    writeTitle();
    labelClick();
}

void PeriodSinceToolBar::layoutSubviews() {
    hv::Rect f = frame();
    auto picker = pickerView();
    bool open = picker && !picker->isHidden();
    if (picker) picker->setAccessibilityLabel(periodPickerName(isMonthType()));
    if (f.height() != (open ? kOpenHeight : kBarHeight)) setFrame({f.x(), f.y(), f.width(), open ? kOpenHeight : kBarHeight});
    applyArrowRules();
    writeTitle();
}

std::size_t PeriodSinceToolBar::numberOfComponentsInPickerView(hv::PickerView&) { return isMonthType() ? 2 : 1; }

std::size_t PeriodSinceToolBar::numberOfRowsInComponent(hv::PickerView& picker, std::size_t component) {
    auto now = CampusCalendar::today();
    std::size_t available = yearMonthArray_[component < 2 ? component : 1].size();
    int rows = 0;
    if (component == 0) {
        rows = type == "S" && now.month == 1 ? now.year - startYear : now.year + 1 - startYear;
    } else {
        // Row 0 is the current year, and a negative row is treated the same. In March, type "M"
        // then has 3 month rows, and 12 for another year.
        bool currentYear = picker.selectedRowInComponent(0) <= 0;
        if (currentYear) rows = type == "M" ? now.month : type == "S" ? endMonth : 12;
        else rows = 12;
    }
    // Never more rows than the lists hold.
    return std::min<std::size_t>(available, static_cast<std::size_t>(std::max(rows, 0)));
}

std::string PeriodSinceToolBar::titleForRow(hv::PickerView&, std::size_t row, std::size_t component) {
    const auto& list = yearMonthArray_[component < 2 ? component : 1];
    return row < list.size() ? std::to_string(list[row]) : std::string();
}

void PeriodSinceToolBar::didSelectRow(hv::PickerView& picker, std::size_t, std::size_t component) {
    // The month count depends on the chosen year row, so it is read again when that wheel moves.
    if (component == 0 && isMonthType()) picker.reloadComponent(1);
}
