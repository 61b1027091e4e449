#pragma once
#include <memory>
#include <string>

#include "attendance/daily/AttendenceByDayView.h"
#include "attendance/daily/AttendenceBySectionView.h"
#include "platform/ui/ViewController.h"

class AttendenceByWMTableView;
class BusyOverlay;
class HVSegmentControl;

// The attendance records: a day on a calendar, this week, this month, or a range of
// tapped dates. Read-only; made in code.
class AttendenceNewViewController : public hv::ViewController,
                                    public AttendenceByDayViewDelegate,
                                    public AttendenceBySectionViewDelegate {
public:
    static constexpr const char* kDayPath = "au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action";
    static constexpr const char* kRangePath =
        "au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action";

    AttendenceNewViewController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Set by the message centre before the screen is shown: "yyyy/MM/dd-..." names the
    // day to open.
    void setMsgId(std::string msgId) { msgId_ = std::move(msgId); }
    const std::string& msgId() const { return msgId_; }

    void sgcValueChanged();
    // "A" this week, "B" this month.
    void queryWMData(const std::string& type);
    void attendenceByDayView(AttendenceByDayView& view, hv::Date date) override;
    void attendenceBySectionView(AttendenceBySectionView& view, const std::string& start,
                                 const std::string& end) override;

    std::shared_ptr<HVSegmentControl> sgc() const { return sgc_.lock(); }
    std::shared_ptr<AttendenceByDayView> dayView() const { return dayView_.lock(); }
    std::shared_ptr<AttendenceByWMTableView> attendenceTableView() const { return attendenceTableView_.lock(); }
    std::shared_ptr<AttendenceBySectionView> attendenceSectionView() const { return attendenceSectionView_.lock(); }

private:
    void queryDay(hv::Date date);
    void queryRange(const std::string& start, const std::string& end, bool forSectionView);
    void openMessageDay();
    void showTabBar(bool show);
    std::weak_ptr<AttendenceNewViewController> weakSelf();

    std::weak_ptr<HVSegmentControl> sgc_;
    std::weak_ptr<AttendenceByDayView> dayView_;
    std::weak_ptr<AttendenceByWMTableView> attendenceTableView_;
    std::weak_ptr<AttendenceBySectionView> attendenceSectionView_;
    std::string msgId_;
    std::shared_ptr<BusyOverlay> busy_;
};
