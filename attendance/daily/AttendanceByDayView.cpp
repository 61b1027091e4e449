/*
 * Stacks a calendar and four text lines in a scrolling pane. A tapped date goes to the delegate,
 * and the record for it comes back through setAttendanceDayStr. Heights are kept in constraints,
 * which the factory and calendar changes write and layoutSubviews turns into frames. The pane has
 * to be made by the factory, because the constructor leaves the calendar null and other methods
 * use it untested.
 */
#include "attendance/daily/AttendanceByDayView.h"

#include "attendance/daily/AttendanceDayLines.h"
#include "attendance/records/AttendanceDayEvaluation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kLineHeight = 30;
}

AttendanceByDayView::AttendanceByDayView() {
    setBackgroundColor(hv::Color::white());
    for (auto* label : {&attendanceLbl, &overtimeLbl, &leaveLbl, &workTypeLbl}) {
        *label = std::make_shared<hv::Label>();
        (*label)->setFont(hv::Font::systemFontOfSize(15));
    }
}

std::shared_ptr<AttendanceByDayView> AttendanceByDayView::attendanceByDayView() {
    auto view = std::make_shared<AttendanceByDayView>();
    double width = hv::Screen::mainSize().width;
    view->calendarView = RecordsCalendarView::fromInterfaceFile(hv::Rect(0, 0, width, 390));
    // Needs a shared pointer to this view, which does not exist yet while the constructor runs.
    view->calendarView->delegate = std::static_pointer_cast<AttendanceByDayView>(view);
    view->addSubview(view->calendarView);
    for (const auto& label : {view->attendanceLbl, view->overtimeLbl, view->leaveLbl, view->workTypeLbl})
        view->addSubview(label);
    view->viewWidth.setConstant(width);
    view->calendarViewHeight.setConstant(view->calendarView->viewHeight());
    // The 130 holds a gap of 5, four lines of 30 and 5 below. With a calendar of 390 the lines
    // start at 395, 425, 455 and 485, end at 515, and the content is 520 high.
    view->viewHeight.setConstant(view->calendarView->viewHeight() + 130);
    view->setAttendanceDayStr(std::nullopt);
    return view;
}

hv::Date AttendanceByDayView::currentDate() const { return calendarView->getCurrentSelectedDate(); }
void AttendanceByDayView::setCurrentDate(hv::Date date) { calendarView->setCurrentDate(date); }

void AttendanceByDayView::setAttendanceDayStr(const std::optional<AttendanceDayEvaluation>& day) {
    if (!day) {
        // An earlier record may have left attributed text, so it is cleared before the plain
        // placeholder is set.
        attendanceLbl->setAttributedText(std::nullopt);
        attendanceLbl->setText("無數據");
        overtimeLbl->setText("未提報加班");
        overtimeLbl->setFont(hv::Font::systemFontOfSize(17));
        leaveLbl->setText("未請假");
        workTypeLbl->setText("暫無數據");
        return;
    }
    attendanceLbl->setAttributedText(AttendanceDayLines::attendanceLine(*day, day->abnormal));
    overtimeLbl->setText(AttendanceDayLines::overtimeLine(*day));
    // Set on each call because the label is kept from day to day: a filled `omsStr` gets the
    // smaller 13, and without the reset to 17 the next day would stay small.
    overtimeLbl->setFont(hv::Font::systemFontOfSize(day->omsStr.empty() ? 17 : 13));
    leaveLbl->setText(AttendanceDayLines::leaveLine(*day));
    workTypeLbl->setText(AttendanceDayLines::workTypeLine(*day));
}

void AttendanceByDayView::calendarViewDidDateSelected(RecordsCalendarView&, hv::Date date) {
    if (auto d = delegate.lock()) d->attendanceByDayView(*this, date);
}

void AttendanceByDayView::calendarviewChanged(RecordsCalendarView& view) {
    // A calendar that changes height moves the four lines, so both heights are updated together
    // before the new layout is requested.
    calendarViewHeight.setConstant(view.viewHeight());
    viewHeight.setConstant(view.viewHeight() + 130);
    setNeedsLayout();
}

void AttendanceByDayView::layoutSubviews() {
    hv::ScrollView::layoutSubviews();
    double width = viewWidth.constant();
    calendarView->setFrame(hv::Rect(0, 0, width, calendarViewHeight.constant()));
    double y = calendarViewHeight.constant() + 5;
    for (const auto& label : {attendanceLbl, overtimeLbl, leaveLbl, workTypeLbl}) {
        label->setFrame(hv::Rect(15, y, width - 30, kLineHeight));
        y += kLineHeight;
    }
    setContentSize(hv::Size{width, viewHeight.constant()});
}
