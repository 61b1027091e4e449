#include "salary/rewards/RewardsTableViewController.h"

#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "attendance/common/BusyOverlay.h"
#include "attendance/common/OfflineCover.h"
#include "attendance/common/RecordDates.h"
#include "attendance/common/RecordQuery.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "salary/rewards/RewardsDetailTableViewController.h"
#include "ui/placeholders/NoDataCell.h"

namespace {
constexpr const char* kRewardCellIdentifier = "rewardcell";
}  // namespace

RewardsTableViewController::RewardsTableViewController()
    : hv::TableViewController(hv::TableView::Style::Plain), busy_(BusyOverlay::make()) {
    setHidesBottomBarWhenPushed(true);
    setTitle("獎懲信息");
}

RewardsTableViewController::~RewardsTableViewController() = default;

void RewardsTableViewController::viewDidLoad() {
    rewardsArray_.clear();
    netView_ = std::make_unique<OfflineCover>(hv::guarded(this, [this] { queryData(); }));
}

void RewardsTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryData();
}

void RewardsTableViewController::queryData() {
    if (!netView_->networkUp(*view())) return;
    RecordQuery::send(ServerRequest::post(kListPath), *this, busy_, [this](const hv::Json& answer) {
        rewardsArray_ = RecordQuery::listOf<DisciplineReport>(answer, "disReportPubs");
        tableView()->reloadData();
    });
}

void RewardsTableViewController::queryDetail(const DisciplineReport& report) {
    if (!netView_->networkUp(*view())) return;
    auto request = ServerRequest::post(kDetailPath);
    request.params(hv::Json{{"reportNo", report.reportNo}});
    RecordQuery::send(request, *this, busy_, [this](const hv::Json& answer) {
        const hv::Json* found = hv::jsonFind(answer, "disReportDetail");
        if (!found || !found->is_object() || found->empty()) {
            MixUtil::showError("無獎懲詳情！");
            return;
        }
        auto detail = std::dynamic_pointer_cast<RewardsDetailTableViewController>(
            hv::Storyboard::storyboardWithName(kStoryboard)
                ->instantiateViewControllerWithIdentifier(RewardsDetailTableViewController::kIdentifier));
        if (!detail) {
            HV_LOG("RewardsTableViewController: the detail screen is not registered");
            return;
        }
        detail_ = detail;
        detail->setDisReportDetail(hv::recordFromJson<DisciplineReportDetail>(*found));
        if (auto* nav = navigationController()) nav->pushViewController(detail, true);
    });
}

std::size_t RewardsTableViewController::numberOfSectionsInTableView(hv::TableView&) {
    return rewardsArray_.empty() ? 1 : rewardsArray_.size();
}

std::string RewardsTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return section < rewardsArray_.size() ? RecordDates::dayTitle(rewardsArray_[section].inureDate) : std::string();
}

hv::TableViewCellPtr RewardsTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (rewardsArray_.empty()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("暫無獎懲信息");
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kRewardCellIdentifier);
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kRewardCellIdentifier);
    const DisciplineReport& report = rewardsArray_.at(path.section);
    cell->textLabel()->setText(report.termResume + "(" + report.dealResultDesc + ")");
    return cell;
}

void RewardsTableViewController::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section >= rewardsArray_.size()) return;
    queryDetail(rewardsArray_[path.section]);
}
