/*
 * Turns pairs of calendar taps into range requests and lists the returned days below the calendar.
 * Each tap goes through RangeTap, and a completed pair goes to the delegate; the days come back
 * later through setResults. Changes in table or calendar height are written to the constraints
 * first, and layoutSubviews then places everything from them.
 */
#include "attendance/daily/AttendanceBySectionView.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
// The band between calendar and table: labels 30 high with 7 above and below.
constexpr double kDatesHeight = 44;
}

AttendanceBySectionView::AttendanceBySectionView() {
    setBackgroundColor(hv::Color::white());
    startLbl = std::make_shared<hv::Label>();
    endLbl = std::make_shared<hv::Label>();
    for (const auto& label : {startLbl, endLbl}) label->setFont(hv::Font::systemFontOfSize(15));
}

std::shared_ptr<AttendanceBySectionView> AttendanceBySectionView::attendanceBySectionView() {
    auto view = std::make_shared<AttendanceBySectionView>();
    double width = hv::Screen::mainSize().width;
    view->calendarView = RecordsCalendarView::fromInterfaceFile(hv::Rect(0, 0, width, 390));
    view->calendarView->delegate = std::static_pointer_cast<AttendanceBySectionView>(view);
    view->tableView = std::make_shared<hv::TableView>(hv::Rect(0, 0, width, 0), hv::TableView::Style::Grouped);
    view->source_ = AttendanceDaysSource::attach(view->tableView);
    // The table is made as tall as its content, so the outer view scrolls calendar and days as
    // one.
    view->tableView->setScrollEnabled(false);
    // The parts have different types; converting each to ViewPtr gives the list a single element
    // type.
    for (const hv::ViewPtr& part : {hv::ViewPtr(view->calendarView), hv::ViewPtr(view->startLbl),
                                    hv::ViewPtr(view->endLbl), hv::ViewPtr(view->tableView)})
        view->addSubview(part);
    view->viewWidth.setConstant(width);
    view->calendarHeight.setConstant(view->calendarView->viewHeight());
    view->viewHeight.setConstant(view->calendarHeight.constant() + kDatesHeight);
    return view;
}

void AttendanceBySectionView::setResults(std::vector<AttendanceDayEvaluation> results) {
    source_->setResults(std::move(results));
    // The count is read from the source because `results` has been moved from. Three days give
    // 462, and with a calendar of 390 the whole content is 462 + 390 + 44 = 896; an empty list
    // gives a table height of 0.
    tableViewHeight.setConstant(154.0 * double(source_->results().size()));
    viewHeight.setConstant(tableViewHeight.constant() + calendarHeight.constant() + kDatesHeight);
    setNeedsLayout();
}

void AttendanceBySectionView::calendarViewDidDateSelected(RecordsCalendarView&, hv::Date date) {
    auto range = taps_.tap(date);
    startLbl->setText(taps_.startText());
    // On a third tap this still shows the end of the former range, next to the new start.
    endLbl->setText(taps_.endText());
    if (range)
        if (auto d = delegate.lock()) d->attendanceBySectionView(*this, range->start, range->end);
}

void AttendanceBySectionView::calendarviewChanged(RecordsCalendarView& view) {
    calendarHeight.setConstant(view.viewHeight());
    viewHeight.setConstant(tableViewHeight.constant() + calendarHeight.constant() + kDatesHeight);
    setNeedsLayout();
}

void AttendanceBySectionView::layoutSubviews() {
    hv::ScrollView::layoutSubviews();
    double width = viewWidth.constant();
    calendarView->setFrame(hv::Rect(0, 0, width, calendarHeight.constant()));
    double y = calendarHeight.constant();
    // At a width of 320 the start label spans 15 to 155 and the end label 165 to 305.
    startLbl->setFrame(hv::Rect(15, y + 7, width / 2 - 20, 30));
    endLbl->setFrame(hv::Rect(width / 2 + 5, y + 7, width / 2 - 20, 30));
    tableView->setFrame(hv::Rect(0, y + kDatesHeight, width, tableViewHeight.constant()));
    setContentSize(hv::Size{width, viewHeight.constant()});
}
