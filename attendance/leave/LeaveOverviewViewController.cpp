/*
 * Shows this year's leave records and the leave balances as two side-by-side pages under a
 * segmented control. Each appearance sends two independent requests: the records go through list_
 * into the left table, while the balances land in empHoliday_, from which this class feeds the
 * right table as its data source. The control and the paging scroller drive each other: pageChange
 * scrolls to the chosen page, and scrollViewDidScroll sets the segment once a page is reached.
 */
#include "attendance/leave/LeaveOverviewViewController.h"

#include "core/CampusCalendar.h"
#include "core/BusyOverlay.h"
#include "ui/placeholders/OfflineCover.h"
#include "core/ServerRequest.h"
#include "attendance/leave/LeaveViewCell.h"
#include "ui/lists/SalaryDetailCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {
// One balance section: its title and which two fields of the record its rows read. Pointers to
// members let one piece of cell code serve all the sections.
struct BalanceSection {
    const char* title;
    std::string EmpHoliday::*rights;
    std::string EmpHoliday::*surplus;
};
// The order here is the order on screen, and the section count is taken from this array, so a new
// kind of leave needs only a new line.
const BalanceSection kBalanceSections[] = {
    {"年休假", &EmpHoliday::annualLeaveDaysRights, &EmpHoliday::annualLeaveDaysSurplus},
    {"事假", &EmpHoliday::absenceLeaveRights, &EmpHoliday::absenceLeaveSurplus},
    {"病假", &EmpHoliday::sickLeaveDaysRights, &EmpHoliday::sickLeaveDaysSurplus},
    {"去年延期年假", &EmpHoliday::annualLeaveDaysPastRights, &EmpHoliday::annualLeaveDaysPastSurplus},
};
constexpr double kLeaveSegmentHeight = 30;
}  // namespace

LeaveOverviewViewController::LeaveOverviewViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("請假假別");
}

LeaveOverviewViewController::~LeaveOverviewViewController() = default;

void LeaveOverviewViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    auto size = hv::Screen::mainSize();
    double w = size.width, h = size.height;

    segControl_ = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"請假記錄", "假期餘額"});
    segControl_->setFrame(hv::Rect(2, 2, w - 4, kLeaveSegmentHeight - 5));
    segControl_->setFontSize(15);
    segControl_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { pageChange(); }));
    root->addSubview(segControl_);

    scrollView_ = std::make_shared<hv::ScrollView>(hv::Rect(0, kLeaveSegmentHeight, w, h - 130));
    auto self = hv::sharedFrom(this);
    lavTableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, w, h - 130), hv::TableView::Style::Plain);
    // Placed one screen width to the right, which makes it the scroller's second page.
    staTableView_ = std::make_shared<hv::TableView>(hv::Rect(w, 0, w, h - 130), hv::TableView::Style::Grouped);
    // Records and balances to read: a tap opens nothing.
    lavTableView_->setAllowsSelection(false);
    staTableView_->setAllowsSelection(false);
    // No empty row: a year without leave is an empty page.
    // The screen stays the scroll delegate only; its source is the balances'.
    list_ = RecordList<LeaveRecord>::handed(lavTableView_, {.rowsKey = "lavdetaillist"},
                                            std::static_pointer_cast<hv::TableViewDelegate>(self));
    list_->cell = [](hv::TableView& table, const LeaveRecord& leave) {
        auto cell = LeaveViewCell::LeaveViewCellWithTableView(table);
        cell->setLavDetails(leave);
        return cell;
    };
    // Only the balances' table takes this class as its data source, so the section and row methods
    // below describe that table alone.
    staTableView_->setDataSource(self);
    staTableView_->setDelegate(self);
    for (const auto& table : {lavTableView_, staTableView_}) scrollView_->addSubview(table);
    scrollView_->setPagingEnabled(true);
    // Two pages wide; the height of 0 leaves the vertical scrolling to the tables inside.
    scrollView_->setContentSize(hv::Size{2 * w, 0});
    scrollView_->setBounces(false);
    scrollView_->setContentInset(hv::EdgeInsets{});
    scrollView_->setScrollDelegate(self);
    root->addSubview(scrollView_);

    // The cover's callback asks for both pages again, as either request may have met the missing
    // network.
    netView_ = std::make_unique<OfflineCover>(root, hv::guarded(this, [this] { reloadData(); }));
}

void LeaveOverviewViewController::viewDidAppear(bool) { reloadData(); }

void LeaveOverviewViewController::reloadData() {
    queryDetails();
    queryHoliday();
}

void LeaveOverviewViewController::queryDetails() {
    lavTableView_->setRowHeight(88);
    // The year is the campus's, not the device's, which can differ around New Year in another time
    // zone.
    const int year = CampusCalendar::today().year;
    ServerRequest::get(kDetailsPath)
        .query("year", std::to_string(year))
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(*netView_)
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) {
            // An empty list replaces the shown one: the last leave withdrawn leaves none.
            list_->show(answer);
        });
}

void LeaveOverviewViewController::queryHoliday() {
    ServerRequest::get(kHolidayPath)
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(*netView_)
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) {
            const hv::Json* holiday = hv::jsonFind(answer, "employeeHoliday");
            // A missing, non-object or empty "employeeHoliday" clears the old balances; the rows
            // then stay, with blank values.
            if (holiday && holiday->is_object() && !holiday->empty())
                empHoliday_ = hv::recordFromJson<EmpHoliday>(*holiday);
            else
                empHoliday_.reset();
            staTableView_->reloadData();
        });
}

// Animates to offset 0 for the first segment and to one page width for the second.
void LeaveOverviewViewController::pageChange() {
    double offset = segControl_->selectedSegmentIndex() == 0 ? 0 : scrollView_->bounds().width();
    scrollView_->setContentOffset(hv::Point{offset, 0}, true);
}

void LeaveOverviewViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    // The tables' own scrolling can be reported here as well. Their horizontal offset is 0, so
    // without this test scrolling the balances would switch the control back to the first segment.
    if (&scroll != scrollView_.get()) return;
    double width = scrollView_->bounds().width();
    // Before layout the width may be 0, and the division below needs a real one.
    if (width <= 0) return;
    // From the first segment, r = 0.5 changes nothing and r = 1 selects the second; from the
    // second, 0.5 changes nothing and only 0 selects the first. This also keeps a tapped segment
    // selected while pageChange is still animating towards its page.
    double r = scroll.contentOffset().x / width;
    // The bar moves only once a page has been reached completely.
    if (segControl_->selectedSegmentIndex() == 0) segControl_->setSelectedSegmentIndex(r >= 1 ? 1 : 0);
    else segControl_->setSelectedSegmentIndex(r != 0 ? 1 : 0);
}

std::size_t LeaveOverviewViewController::numberOfSectionsInTableView(hv::TableView&) {
    return std::size(kBalanceSections);
}

// The first row is the entitlement, the second what is left of it.
std::size_t LeaveOverviewViewController::numberOfRowsInSection(hv::TableView&, std::size_t) { return 2; }

std::string LeaveOverviewViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return kBalanceSections[section].title;
}

hv::TableViewCellPtr LeaveOverviewViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Needs no range check as long as the section count comes from this same array.
    const auto& section = kBalanceSections[path.section];
    auto cell = SalaryDetailCell::SalaryDetailCellWithTableView(table);
    bool rights = path.row == 0;
    cell->keyLabel->setText(rights ? "享有天數" : "剩餘天數");
    // Picks the field through the section's member pointer: section 2, row 1 reads
    // sickLeaveDaysSurplus. Until balances have arrived the value is empty.
    cell->valueLabel->setText(empHoliday_ ? (*empHoliday_).*(rights ? section.rights : section.surplus) : std::string());
    cell->setUserInteractionEnabled(false);
    return cell;
}
