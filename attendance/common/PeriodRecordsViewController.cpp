/*
 * Builds a segment bar over three panes and shows the one that matches the selected segment.
 * Selecting a segment first switches the panes, then runs the query for it, which subclasses carry
 * out in queryDay and queryRange. The week and month segments share the list pane and differ only
 * in the bounds they ask for.
 */
#include "attendance/common/PeriodRecordsViewController.h"

#include "attendance/common/AttendancePeriod.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "ui/bars/FlatSegmentedControl.h"

PeriodRecordsViewController::PeriodRecordsViewController(std::string title) {
    setHidesBottomBarWhenPushed(true);
    setTitle(std::move(title));
}

void PeriodRecordsViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    hv::Rect bounds = root->bounds();
    double width = hv::Screen::mainSize().width;

    auto sgc = std::make_shared<FlatSegmentedControl>(
        std::vector<std::string>(std::begin(AttendancePeriod::kSegmentTitles), std::end(AttendancePeriod::kSegmentTitles)));
    sgc->setFrame(hv::Rect(2, 2, width - 4, 25));
    sgc->setSelectedSegmentIndex(0);
    sgc->setFontSize(15);
    sgc->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { sgcValueChanged(); }));
    root->addSubview(sgc);
    sgc_ = sgc;

    // Called here and not in the constructor, where a virtual call would not reach the subclass.
    // Both frames start at 30, below the bar that ends at 27; with a height of 600 the day pane
    // gets 564 and the other two 500.
    panes_ = makePanes(hv::Rect(0, 30, bounds.width(), bounds.height() - 36),
                       hv::Rect(0, 30, bounds.width(), bounds.height() - 100));
    for (const auto& pane : {panes_.day, panes_.list, panes_.range}) root->addSubview(pane);
    panes_.list->setHidden(true);
    panes_.range->setHidden(true);
}

void PeriodRecordsViewController::showTabBar(bool show) {
    // Does nothing when the screen is not inside a tab bar controller.
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(!show);
}

void PeriodRecordsViewController::viewDidDisappear(bool) { showTabBar(true); }

void PeriodRecordsViewController::runSelectedSegment() {
    switch (sgc()->selectedSegmentIndex()) {
        case AttendancePeriod::Day: queryDay(shownDay()); break;
        case AttendancePeriod::Week: queryWMData("A"); break;
        case AttendancePeriod::Month: queryWMData("B"); break;
        default: break;
    }
}

void PeriodRecordsViewController::sgcValueChanged() {
    int index = sgc()->selectedSegmentIndex();
    // The pane changes at once, before the query, so it shows its former content until the answer
    // arrives.
    panes_.day->setHidden(index != AttendancePeriod::Day);
    panes_.list->setHidden(index != AttendancePeriod::Week && index != AttendancePeriod::Month);
    panes_.range->setHidden(index != AttendancePeriod::Range);
    runSelectedSegment();
}

void PeriodRecordsViewController::queryWMData(const std::string& type) {
    auto bounds = AttendancePeriod::aroundToday(type);
    // The false sends the answer to the list pane, since queryRange also serves the range pane.
    queryRange(bounds.start, bounds.end, false);
}
