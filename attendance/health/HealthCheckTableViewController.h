/*
 * Declares the screen that shows one health check for a chosen year and type, and that acts as
 * delegate to both its year bar and its sideways scroller. The query methods send requests, the
 * private arrival methods store the answers in the fields below, and the table callbacks draw from
 * those fields. The view must be loaded before a query runs, because the requests use the cover
 * made in viewDidLoad.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attendance/health/HealthCheck.h"
#include "platform/ui/TableViewController.h"
#include "ui/bars/PeriodSinceToolBar.h"

class OfflineCover;
namespace hv {
class ScrollView;
}

// The employee's health checks, one year and one check type at a time. A year bar
// (and a sideways drag over the record) picks the year; the type row offers the
// year's other types. A message opens it on the check it names.
class HealthCheckTableViewController : public hv::TableViewController, public PeriodSinceToolBarDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "workerHealthTVC";
    static constexpr const char* kFirstYearPath = "au/employeeSearch_queryFirstCheckYear.action";
    static constexpr const char* kTypesPath = "au/employeeSearch_queryUserHealthDeType.action";
    static constexpr const char* kRecordPath = "au/employeeSearch_queryUserHealth.action";
    static constexpr const char* kByDatePath = "au/employeeSearch_queryUserHealthByDeDate.action";

    HealthCheckTableViewController();
    // Defined in the .cpp, where OfflineCover is a complete type; the unique_ptr below could not
    // delete it from here.
    ~HealthCheckTableViewController() override;

    // "<anything>-<check date>[-...]": the check to open on.
    void setMsgId(std::string msgId) { msgId_ = std::move(msgId); }
    const std::string& msgId() const { return msgId_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void queryFirstyear();
    void queryType(int year);
    void queryDataOfYear(int year, const std::optional<std::string>& type);

    void whDateToolBarChange(PeriodSinceToolBar& bar, int year, int month) override;
    void whDateToolBarYearChange(PeriodSinceToolBar& bar, int year) override;
    void whDateToolBarFrameChange(PeriodSinceToolBar& bar, double newHeight) override;
    void scrollViewDidScroll(hv::ScrollView& scroll) override;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    // Holds for both layouts: the placeholder, the type row and the check are each alone in their
    // section.
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    int currentYear() const { return currentYear_; }
    const std::vector<std::string>& barray() const { return barray_; }
    const std::optional<std::string>& alertTitle() const { return alertTitle_; }
    const std::optional<struct HealthCheck>& record() const { return record_; }
    const std::shared_ptr<PeriodSinceToolBar>& toolBar() const { return toolBar_; }
    const std::shared_ptr<hv::ScrollView>& swipeArea() const { return swipeArea_; }
    // Valid only after viewDidLoad has made the cover; before that it dereferences null.
    const OfflineCover& netView() const { return *netView_; }

private:
    // The check date of `msgId` (its second "-" part); none when it has no such part.
    std::optional<std::string> messageCheckDate() const;
    // Does nothing when the message names no check date.
    void queryByDate();
    void firstYearArrived(const hv::Json& answer);
    void typesArrived(const hv::Json& answer);
    void checkByDateArrived(const hv::Json& answer);
    bool hasRecord() const { return record_ && record_->isPresent(); }

    std::string msgId_;
    // Stays 0 until the first-year answer; from then on it follows the bar.
    int currentYear_ = 0;
    // Null until the first-year answer arrives, and replaced by each further one, so callbacks
    // test it before use.
    std::shared_ptr<PeriodSinceToolBar> toolBar_;
    std::string firstYear_;
    // The year's types in the server's order, offered as the alert's buttons.
    std::vector<std::string> barray_;
    // The type shown in the first row; nullopt when the year lists no types.
    std::optional<std::string> alertTitle_;
    // Unset before any answer. An answer without a check still sets it, with an empty empNo, so
    // test hasRecord() rather than the optional.
    std::optional<struct HealthCheck> record_;
    // The scroller page from which the next step is counted; it moves by one with each year the
    // drag takes.
    int originPage_ = 1;
    std::shared_ptr<hv::ScrollView> swipeArea_;
    std::unique_ptr<OfflineCover> netView_;
};
