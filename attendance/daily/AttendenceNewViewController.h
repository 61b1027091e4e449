/*
 * Declares the controller that joins the day, list and range panes to two server queries. It
 * implements both pane delegates, so a date tapped in a pane arrives here and leaves as queryDay
 * or queryRange. The panes are reached through weak references that makePanes fills, and msgId_
 * carries a one-time request to open a certain day.
 */
#pragma once
#include <memory>
#include <string>

#include "attendance/common/PeriodRecordsViewController.h"
#include "attendance/daily/AttendenceByDayView.h"
#include "attendance/daily/AttendenceBySectionView.h"

// A forward declaration is enough, as this header only names the type inside smart pointers.
class AttendenceByWMTableView;

// The attendance records: a day on a calendar, this week, this month, or a range of
// tapped dates. Read-only; made in code.
class AttendenceNewViewController : public PeriodRecordsViewController,
                                    public AttendenceByDayViewDelegate,
                                    public AttendenceBySectionViewDelegate {
public:
    static constexpr const char* kDayPath = "au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action";
    static constexpr const char* kRangePath =
        "au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action";

    AttendenceNewViewController();

    void viewDidAppear(bool animated) override;

    // Set by the message centre before the screen is shown: "yyyy/MM/dd-..." names the
    // day to open.
    void setMsgId(std::string msgId) { msgId_ = std::move(msgId); }
    // Empty again once the screen has appeared and opened the message's day.
    const std::string& msgId() const { return msgId_; }

    void attendenceByDayView(AttendenceByDayView& view, hv::Date date) override;
    void attendenceBySectionView(AttendenceBySectionView& view, const std::string& start,
                                 const std::string& end) override;

    // Gives null before makePanes has run and after the pane is destroyed; the same holds for the
    // two accessors below.
    std::shared_ptr<AttendenceByDayView> dayView() const { return dayView_.lock(); }
    std::shared_ptr<AttendenceByWMTableView> attendenceTableView() const { return attendenceTableView_.lock(); }
    std::shared_ptr<AttendenceBySectionView> attendenceSectionView() const { return attendenceSectionView_.lock(); }

protected:
    Panes makePanes(hv::Rect dayFrame, hv::Rect listFrame) override;
    hv::Date shownDay() const override;
    void queryDay(hv::Date date) override;
    void queryRange(const std::string& start, const std::string& end, bool forSectionView) override;

private:
    void openMessageDay();

    std::weak_ptr<AttendenceByDayView> dayView_;
    std::weak_ptr<AttendenceByWMTableView> attendenceTableView_;
    std::weak_ptr<AttendenceBySectionView> attendenceSectionView_;
    // Non-empty means a message's day is still waiting to be opened.
    std::string msgId_;
};
