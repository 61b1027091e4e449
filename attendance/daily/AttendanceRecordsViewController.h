#pragma once
#include <memory>
#include <string>

#include "attendance/common/PeriodRecordsViewController.h"
#include "attendance/daily/AttendanceByDayView.h"
#include "attendance/daily/AttendanceBySectionView.h"

class AttendanceByWeekMonthTableView;

// The attendance records: a day on a calendar, this week, this month, or a range of
// tapped dates. Read-only; made in code.
class AttendanceRecordsViewController : public PeriodRecordsViewController,
                                    public AttendanceByDayViewDelegate,
                                    public AttendanceBySectionViewDelegate {
public:
    static constexpr const char* kDayPath = "au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action";
    static constexpr const char* kRangePath =
        "au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action";
    // Told when a message names no day; the day shown follows.
    static constexpr const char* kMessageWithoutDayText = "消息中沒有考勤日期，顯示";

    AttendanceRecordsViewController();

    void viewDidAppear(bool animated) override;

    // Set by the message centre before the screen is shown: "yyyy/MM/dd-..." names the
    // day to open.
    void setMsgId(std::string msgId) { msgId_ = std::move(msgId); }
    const std::string& msgId() const { return msgId_; }

    void attendanceByDayView(AttendanceByDayView& view, hv::Date date) override;
    void attendanceBySectionView(AttendanceBySectionView& view, const std::string& start,
                                 const std::string& end) override;

    std::shared_ptr<AttendanceByDayView> dayView() const { return dayView_.lock(); }
    std::shared_ptr<AttendanceByWeekMonthTableView> attendanceTableView() const { return attendanceTableView_.lock(); }
    std::shared_ptr<AttendanceBySectionView> attendanceSectionView() const { return attendanceSectionView_.lock(); }

protected:
    Panes makePanes(hv::Rect dayFrame, hv::Rect listFrame) override;
    hv::Date shownDay() const override;
    void queryDay(hv::Date date) override;
    void queryRange(const std::string& start, const std::string& end, bool forSectionView) override;

private:
    void openMessageDay();

    std::weak_ptr<AttendanceByDayView> dayView_;
    std::weak_ptr<AttendanceByWeekMonthTableView> attendanceTableView_;
    std::weak_ptr<AttendanceBySectionView> attendanceSectionView_;
    std::string msgId_;
};
