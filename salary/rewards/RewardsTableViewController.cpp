/*
 * Lists the published decisions through a RecordList and opens the chosen one on a screen of its
 * own. viewDidLoad sets up the list, each appearance refreshes it, and a selected row goes through
 * queryDetail to the server and through detailArrived to the detail screen.
 */
#include "salary/rewards/RewardsTableViewController.h"

#include "core/BusyOverlay.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "salary/rewards/RewardsDetailTableViewController.h"
#include "ui/placeholders/OfflineCover.h"

RewardsTableViewController::RewardsTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
    setTitle("獎懲信息");
}

RewardsTableViewController::~RewardsTableViewController() = default;

void RewardsTableViewController::viewDidLoad() {
    list_ = RecordList<DisciplineReport>::sections(*this, {.path = kListPath,
                                                    .rowsKey = "disReportPubs",
                                                    .emptyText = "暫無獎懲信息",
                                                    .busyText = BusyOverlay::kQueryText});
    list_->title = [](const DisciplineReport& r) { return ServerDate(r.inureDate).dayTitle(); };
    // The clause summary comes first and the result follows in brackets, as in "summary(result)".
    list_->text = [](const DisciplineReport& r) { return r.termResume + "(" + r.dealResultDesc + ")"; };
    list_->onSelect(this, &RewardsTableViewController::queryDetail);
}

void RewardsTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryData();
}

// list_ exists from viewDidLoad on; this method and the header's accessors use it without a null
// check.
void RewardsTableViewController::queryData() { list_->refresh(); }

// Only the report number is sent. The request shares the list's offline cover, so the screen has
// one such cover for both queries.
void RewardsTableViewController::queryDetail(const DisciplineReport& report) {
    ServerRequest::post(kDetailPath)
        .params(hv::Json{{"reportNo", report.reportNo}})
        .needsNetwork(*list_->offlineCover())
        .busy(BusyOverlay::kQueryText)
        .loginOnExpiry()
        .send(this, &RewardsTableViewController::detailArrived);
}

void RewardsTableViewController::detailArrived(const hv::Json& answer) {
    const hv::Json* found = hv::jsonFind(answer, "disReportDetail");
    // A missing entry, one that is not an object and an empty object are treated alike: a message
    // appears and the list stays in front.
    if (!found || !found->is_object() || found->empty()) {
        MixUtil::showError("無獎懲詳情！");
        return;
    }
    // The record is handed over during setup because the detail screen reads it when it appears.
    // detail_ changes only when the push returned a screen.
    if (auto detail = Navigator::push<RewardsDetailTableViewController>(
            *this, kStoryboard, RewardsDetailTableViewController::kIdentifier,
            [&](auto& d) { d.setDisReportDetail(hv::recordFromJson<DisciplineReportDetail>(*found)); }))
        detail_ = detail;
}
