#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/ui/ViewController.h"

class FlatSegmentedControl;

// The frame of the record screens that read a period in four ways: a segment bar
// ("每日", "本周", "本月", "區間") over three panes (a day, a week or month list, a
// range calendar), of which the one for the selected segment shows. Subclasses make
// the panes and say how each period is asked for; the bar and the switching live here.
class PeriodRecordsViewController : public hv::ViewController {
public:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void sgcValueChanged();
    // "A" this week, "B" this month.
    void queryWMData(const std::string& type);

    std::shared_ptr<FlatSegmentedControl> sgc() const { return sgc_.lock(); }

protected:
    explicit PeriodRecordsViewController(std::string title);

    struct Panes {
        std::shared_ptr<hv::View> day, list, range;
    };
    // The three panes in their frames; the base adds them and shows the day pane.
    virtual Panes makePanes(hv::Rect dayFrame, hv::Rect listFrame) = 0;
    // The day the day pane shows.
    virtual hv::Date shownDay() const = 0;
    virtual void queryDay(hv::Date day) = 0;
    virtual void queryRange(const std::string& start, const std::string& end, bool forRangePane) = 0;

    // Asks again for what the selected segment shows (the range pane waits for taps).
    void runSelectedSegment();
    void showTabBar(bool show);

private:
    std::weak_ptr<FlatSegmentedControl> sgc_;
    Panes panes_;
};
