#pragma once
#include <memory>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "ui/lists/RecordList.h"

class FlatSegmentedControl;
struct Activity;
struct PaperHeader;

// Campus activities: 火熱報名 (the activities open for sign-up) and 投票通道 (the
// vote papers of the employee's department) on two pages side by side, switched by
// the segment control or a sideways swipe. Each channel loads page 1 whenever the
// screen comes into view, so a sign-up made meanwhile shows.
class ActivityViewController : public hv::ViewController, public hv::ScrollViewDelegate {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "activityVC";
    static constexpr const char* kActivitiesPath = "party/activity_queryActivityList.action";
    static constexpr const char* kPapersPath = "party/activity_queryPaperHeadByDeptNo.action";
    static constexpr const char* kDetailIdentifier = "ActivityDetailTVC";

    ActivityViewController();
    ~ActivityViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;
    void pageChange();

    std::shared_ptr<FlatSegmentedControl> seg;
    std::shared_ptr<hv::ScrollView> myScrollV;
    std::shared_ptr<hv::TableView> tab1, tab2;
    const std::vector<Activity>& activities() const { return activities_->rows(); }
    const std::vector<PaperHeader>& papers() const { return papers_->rows(); }

private:
    void openActivity(const Activity& activity);
    void openPaper(const PaperHeader& paper);

    std::shared_ptr<RecordList<Activity>> activities_;
    std::shared_ptr<RecordList<PaperHeader>> papers_;
};
