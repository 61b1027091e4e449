/*
 * Drives a period bar that opens a picker under itself and keeps one chosen year and month.
 * hvDateToolBar builds the bar, and setType then decides whether it works in months or years.
 * Arrows step through changeMonth and the done button reads the wheels in btnDown; both refresh
 * title and arrows and tell the delegate. What the wheels show comes from offeredYears and
 * offeredMonths, so row counts, row titles and the picked value stay in agreement.
 */
#include "ui/bars/PeriodToolBar.h"

#include <algorithm>

#include "core/CampusCalendar.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/bars/PeriodPickerName.h"

using hv::Button;
using hv::Rect;

namespace {

std::shared_ptr<Button> stripButton(const std::string& title, Rect frame) {
    auto b = Button::buttonWithType(Button::Type::System);
    b->setFrame(frame);
    b->setTitle(title);
    return b;
}

// A missing value gives -1, which callers test for before they select a row.
int indexIn(const std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

PeriodToolBar::PeriodToolBar() = default;

// The type is set before layoutSubviews because arrow states and title are worked out from it. The
// table gets the header view that contains the bar, while the caller gets the bar itself.
std::shared_ptr<PeriodToolBar> PeriodToolBar::asTableHeader(hv::TableView& table, const std::string& type) {
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, table.bounds().width(), kClosedHeight));
    auto bar = hvDateToolBar(type, std::nullopt);
    bar->setType(type);
    bar->setFrame(header->bounds());
    bar->layoutSubviews();
    header->addSubview(bar);
    table.setTableHeaderView(header);
    return bar;
}

// build is a separate step because it calls shared_from_this, which needs a shared pointer to own
// the bar already; in the constructor it would throw.
std::shared_ptr<PeriodToolBar> PeriodToolBar::hvDateToolBar(const std::string& type, std::optional<hv::Date> endDate) {
    auto bar = hv::View::make<PeriodToolBar>();
    bar->build(type == "S", endDate, type);
    return bar;
}

// The bar starts at today's period; only type "S" with an end date starts at that date instead.
void PeriodToolBar::build(bool startAtEndDate, std::optional<hv::Date> endDate, const std::string& type) {
    double width = hv::Screen::mainSize().width;
    auto now = CampusCalendar::today();
    year_ = now.year;
    month_ = now.month;
    if (startAtEndDate && endDate) {
        auto c = hv::Calendar().components(*endDate);
        year_ = c.year;
        month_ = c.month;
    }

    leftBtn_ = stripButton("<", Rect(0, 0, 60, kClosedHeight));
    labelButton_ = stripButton("", Rect(60, 0, width - 120, kClosedHeight));
    rightBtn_ = stripButton(">", Rect(width - 60, 0, 60, kClosedHeight));
    btnDone_ = stripButton("完成", Rect(width - 60, kClosedHeight, 60, 30));
    btnDone_->setHidden(true);
    auto on = [this](void (PeriodToolBar::*fn)()) {
        return hv::guarded(this, [this, fn](hv::Control&) { (this->*fn)(); });
    };
    leftBtn_->addTarget(hv::ControlEvent::TouchUpInside, on(&PeriodToolBar::leftBtnClick));
    rightBtn_->addTarget(hv::ControlEvent::TouchUpInside, on(&PeriodToolBar::rightBtnClick));
    labelButton_->addTarget(hv::ControlEvent::TouchUpInside, on(&PeriodToolBar::labelClick));
    btnDone_->addTarget(hv::ControlEvent::TouchUpInside, on(&PeriodToolBar::btnDown));
    addSubview(leftBtn_);
    addSubview(labelButton_);
    addSubview(rightBtn_);

    // Title from the type the host asked for; the type itself comes with setType.
    labelButton_->setTitle(type == "S" || type == "M" ? std::to_string(year_) + "年" + std::to_string(month_) + "月"
                                                      : std::to_string(year_) + "年");

    for (int y = year_; y >= kFirstYear; --y) yearMonthArray_[0].push_back(y);
    // offeredMonths takes the front of this list for type "M". A bar built for "M" starts in the
    // current year, so its list runs upwards and the first 3 entries, used in March, are January
    // to March.
    if (year_ == now.year)
        for (int m = 1; m <= 12; ++m) yearMonthArray_[1].push_back(m);
    else
        for (int m = 12; m >= 1; --m) yearMonthArray_[1].push_back(m);

    pickerView_ = std::make_shared<hv::PickerView>(Rect(0, kClosedHeight, width, 200));
    std::shared_ptr<PeriodToolBar> self = std::static_pointer_cast<PeriodToolBar>(shared_from_this());
    pickerView_->setDataSource(std::static_pointer_cast<hv::PickerViewDataSource>(self));
    pickerView_->setDelegate(std::static_pointer_cast<hv::PickerViewDelegate>(self));
    pickerView_->setHidden(true);
    addSubview(pickerView_);
    // Added after the picker so that it lies above the wheels, whose area it shares.
    addSubview(btnDone_);

    setFrame(Rect(frame().x(), frame().y(), width, kClosedHeight));
    setBackgroundColor(hv::Color::white());
}

void PeriodToolBar::setType(std::string t) {
    type_ = std::move(t);
    if (!pickerView_) return;
    pickerView_->setAccessibilityLabel(periodPickerName(isMonthType()));
    pickerView_->reloadAllComponents();
}

std::string PeriodToolBar::periodTitle() const {
    return isMonthType() ? std::to_string(year_) + "年" + std::to_string(month_) + "月" : std::to_string(year_) + "年";
}

// With today in March 2024, type "M" runs from January 2023 to March 2024 and the year type covers
// 2023 and 2024. Type "S" goes by the start and end fields, and January of the start year also
// stops the left arrow.
void PeriodToolBar::setButtonStates() {
    auto now = CampusCalendar::today();
    bool leftDisabled, rightEnabled;
    if (type_ == "S") {
        leftDisabled = (month_ == startMonth && year_ == startYear) || (month_ == 1 && year_ == startYear);
        rightEnabled = year_ < endYear || (year_ == endYear && month_ < endMonth);
    } else if (type_ == "M") {
        leftDisabled = month_ == 1 && year_ == now.year - 1;
        rightEnabled = !(month_ == now.month && year_ == now.year);
    } else {
        leftDisabled = year_ == now.year - 1;
        rightEnabled = year_ != now.year;
    }
    leftBtn_->setEnabled(!leftDisabled);
    rightBtn_->setEnabled(rightEnabled);
}

void PeriodToolBar::layoutSubviews() {
    if (!labelButton_) return;
    setButtonStates();
    pickerView_->setAccessibilityLabel(periodPickerName(isMonthType()));
    Rect f = frame();
    double height = pickerView_->isHidden() ? kClosedHeight : kOpenHeight;
    if (f.height() != height) setFrame(Rect(f.x(), f.y(), f.width(), height));
    labelButton_->setTitle(periodTitle());
}

// The year row is selected first because the month list depends on it. For type "M" in 2024,
// November 2023 gives year row 1, then a list of 12 months, then month row 10. A value that is not
// offered selects no row.
void PeriodToolBar::selectPeriodRows() {
    if (int row = indexIn(offeredYears(), year_); row >= 0) pickerView_->selectRow(row, 0, false);
    if (!isMonthType()) return;
    pickerView_->reloadComponent(1);  // the month rows depend on the year row
    if (int row = indexIn(offeredMonths(selectedYearRow()), month_); row >= 0) pickerView_->selectRow(row, 1, false);
}

// December 2023 forward becomes January 2024, and January back becomes December of the year
// before. The step tests no limit; setButtonStates then disables an arrow that has reached its
// end.
void PeriodToolBar::changeMonth(bool forward) {
    if (isMonthType()) {
        if (forward) {
            if (month_ == 12) month_ = 1, ++year_;
            else ++month_;
        } else {
            if (month_ == 1) month_ = 12, --year_;
            else --month_;
        }
    } else {
        year_ += forward ? 1 : -1;
    }
    setButtonStates();
    labelButton_->setTitle(periodTitle());
    selectPeriodRows();
}

void PeriodToolBar::leftBtnClick() {
    changeMonth(false);
    if (auto d = toolDelegate()) d->hvDateToolBarChange(*this, year_, month_);
}

void PeriodToolBar::rightBtnClick() {
    changeMonth(true);
    if (auto d = toolDelegate()) d->hvDateToolBarChange(*this, year_, month_);
}

// Layout comes before the delegate call, so the frame has its new height when the host is told.
void PeriodToolBar::labelClick() {
    bool hide = !pickerView_->isHidden();
    // Hosts set the bounds after creating the bar: the wheels are read again as they open.
    if (!hide) pickerView_->reloadAllComponents();
    pickerView_->setHidden(hide);
    btnDone_->setHidden(hide);
    setNeedsLayout();
    layoutIfNeeded();
    if (auto d = toolDelegate()) d->hvDateToolBarFrameChange(*this, hide ? kClosedHeight : kOpenHeight);
}

// In month types year and month are taken together or not at all, so a missing row leaves the old
// period and sends no change. The closing labelClick toggles the picker, which is open while the
// done button is visible.
void PeriodToolBar::btnDown() {
    auto entry = [](const std::vector<int>& list, int row) -> std::optional<int> {
        if (row < 0 || static_cast<std::size_t>(row) >= list.size()) return std::nullopt;
        return list[row];
    };
    const int yearRow = pickerView_->selectedRowInComponent(0);
    if (isMonthType()) {
        auto y = entry(offeredYears(), yearRow), m = entry(offeredMonths(yearRow), pickerView_->selectedRowInComponent(1));
        if (y && m) {
            year_ = *y;
            month_ = *m;
            if (auto d = toolDelegate()) d->hvDateToolBarChange(*this, year_, month_);
        }
    } else if (auto y = entry(offeredYears(), yearRow)) {
        year_ = *y;
        if (auto d = toolDelegate()) d->hvDateToolBarYearChange(*this, year_);
    }
    labelButton_->setTitle(periodTitle());
    setButtonStates();
    labelClick();
}

// A negative row counts as row 0, so the month wheel has a year to go by before one is chosen.
int PeriodToolBar::selectedYearRow() const { return std::max(pickerView_->selectedRowInComponent(0), 0); }

std::vector<int> PeriodToolBar::offeredYears() const {
    std::vector<int> years;
    if (type_ == "S") {
        // Latest first; nothing while the span is unset or inverted.
        if (startYear > 0 && endYear >= startYear)
            for (int y = endYear; y >= startYear; --y) years.push_back(y);
        return years;
    }
    const auto& list = yearMonthArray_[0];
    // The list starts at the year the bar was built with, so the two entries are that year and the
    // one before; min covers a shorter list.
    years.assign(list.begin(), list.begin() + std::min<std::size_t>(2, list.size()));
    return years;
}

// For "S" from September 2022 to March 2024, row 0 gives months 1 to 3, row 1 gives 1 to 12 and
// row 2 gives 9 to 12. A startMonth of 0 counts as January, while an endMonth of 0 leaves the end
// year without months.
std::vector<int> PeriodToolBar::offeredMonths(int yearRow) const {
    std::vector<int> months;
    if (type_ == "S") {
        auto years = offeredYears();
        if (yearRow < 0 || static_cast<std::size_t>(yearRow) >= years.size()) return months;
        const int year = years[yearRow];
        const int first = year == startYear ? std::max(startMonth, 1) : 1;
        const int last = year == endYear ? std::min(endMonth, 12) : 12;
        for (int m = first; m <= last; ++m) months.push_back(m);
        return months;
    }
    if (type_ != "M") return months;
    // This year up to the current month, the year before whole.
    const auto& list = yearMonthArray_[1];
    const std::size_t rows = yearRow <= 0 ? static_cast<std::size_t>(std::max(CampusCalendar::today().month, 0)) : 12;
    months.assign(list.begin(), list.begin() + std::min(rows, list.size()));
    return months;
}

std::size_t PeriodToolBar::numberOfComponentsInPickerView(hv::PickerView&) { return isMonthType() ? 2 : 1; }

std::size_t PeriodToolBar::numberOfRowsInComponent(hv::PickerView&, std::size_t component) {
    return component == 0 ? offeredYears().size() : offeredMonths(selectedYearRow()).size();
}

std::string PeriodToolBar::titleForRow(hv::PickerView&, std::size_t row, std::size_t component) {
    const auto list = component == 0 ? offeredYears() : offeredMonths(selectedYearRow());
    return row < list.size() ? std::to_string(list[row]) : std::string();
}

void PeriodToolBar::didSelectRow(hv::PickerView& picker, std::size_t row, std::size_t component) {
    if (isMonthType()) {
        // Another year can offer other months, so the month wheel is read again.
        if (component == 0) picker.reloadComponent(1);
    } else {
        picker.reloadComponent(0);
    }
}
