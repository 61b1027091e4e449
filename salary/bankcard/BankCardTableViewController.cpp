#include "salary/bankcard/BankCardTableViewController.h"

#include <algorithm>

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "salary/bankcard/BankCardCell.h"
#include "salary/bankcard/BankCardStatus.h"
#include "ui/placeholders/NoDataCell.h"

BankCardTableViewController::BankCardTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("銀行卡變更");
}

BankCardTableViewController::~BankCardTableViewController() = default;

void BankCardTableViewController::viewDidLoad() {
    allBankCardInfo_.clear();
    setupRefresh();
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "新增", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) {
            if (shouldPerformSegueWithIdentifier("newBankCardApply")) newApplication();
        })));
}

void BankCardTableViewController::setupRefresh() {
    auto header = hv::RefreshHeader::attach(tableView(), hv::guarded(this, [this] { headerRereshing(); }));
    std::vector<std::string> frames;
    for (int i = 1; i <= 50; ++i) frames.push_back(std::to_string(i));
    for (auto state : {hv::RefreshState::Idle, hv::RefreshState::Pulling, hv::RefreshState::Refreshing})
        header->setImages(frames, state);
}

void BankCardTableViewController::viewDidAppear(bool animated) {
    hv::TableViewController::viewDidAppear(animated);
    if (!NetworkCheck::isReachable()) return;
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
}

void BankCardTableViewController::headerRereshing() { queryDebitCards(); }

void BankCardTableViewController::queryDebitCards() {
    auto reply = ServerRequest::post(kListPath)
                     .needsNetwork()
                     .loginOnExpiry()
                     .send(this, &BankCardTableViewController::applicationsArrived)
                     .orElse(&BankCardTableViewController::applicationsFailed);
    if (!reply.sent()) endRefreshing();
}

void BankCardTableViewController::applicationsArrived(const hv::Json& answer) {
    allBankCardInfo_ = hv::recordsAt<BankCardApplication>(answer, "debitCardApplyB");
    for (auto& apply : allBankCardInfo_) apply.debitCardApplyStatusDesc = BankCardStatus::description(apply);
    endRefreshing();
    tableView()->reloadData();
    hasApply_ = std::any_of(allBankCardInfo_.begin(), allBankCardInfo_.end(), [](const BankCardApplication& a) {
        return BankCardStatus::blocksNewApplication(a.debitCardApplyStatus);
    });
}

void BankCardTableViewController::applicationsFailed(const hv::HttpError& error) {
    endRefreshing();
    ErrorMessage::showError(error, true, this);
}

void BankCardTableViewController::endRefreshing() {
    if (auto header = hv::RefreshHeader::of(*tableView())) header->endRefreshing();
}

bool BankCardTableViewController::shouldPerformSegueWithIdentifier(const std::string&) {
    if (!hasApply_) return true;
    MixUtil::showError(kUnderReview);
    return false;
}

void BankCardTableViewController::newApplication() { openForm(nullptr); }

void BankCardTableViewController::openForm(const BankCardApplication* apply) {
    if (auto form = Navigator::push(*this, Navigator::boardOf(*this, "Service"), kFormIdentifier,
                                    apply ? hv::recordToJson(*apply) : hv::Json::object()))
        bankCardDetailTVC = form;
}

std::size_t BankCardTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return allBankCardInfo_.empty() ? 1 : allBankCardInfo_.size();
}

std::optional<double> BankCardTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return allBankCardInfo_.empty() ? 50.0 : BankCardCell::kHeight;
}

hv::TableViewCellPtr BankCardTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (allBankCardInfo_.empty()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("暫無申請記錄");
        return cell;
    }
    auto cell = BankCardCell::bankCardCellWithTableView(table);
    cell->showApply(allBankCardInfo_[path.row]);
    return cell;
}

void BankCardTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (allBankCardInfo_.empty() || path.row >= allBankCardInfo_.size()) return;
    openForm(&allBankCardInfo_[path.row]);
}

// Whether a row may be deleted follows its status code, not the text its cell shows.
bool BankCardTableViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.row < allBankCardInfo_.size() &&
           BankCardStatus::isOpenOrRejected(allBankCardInfo_[path.row].debitCardApplyStatus);
}

hv::TableViewCellEditingStyle BankCardTableViewController::editingStyleForRowAtIndexPath(hv::TableView& table,
                                                                                        hv::IndexPath path) {
    return canEditRowAtIndexPath(table, path) ? hv::TableViewCellEditingStyle::Delete
                                              : hv::TableViewCellEditingStyle::None;
}

void BankCardTableViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style,
                                                     hv::IndexPath path) {
    if (style != hv::TableViewCellEditingStyle::Delete || path.row >= allBankCardInfo_.size()) return;
    long long headId = allBankCardInfo_[path.row].debitCardApplyHId;
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"debitCardApplyHId", headId}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, headId](const hv::Json&) { deleted(headId); });
}

void BankCardTableViewController::deleted(long long headId) {
    // The record is found again by its id: the list may have been reloaded meanwhile.
    auto it = std::find_if(allBankCardInfo_.begin(), allBankCardInfo_.end(),
                           [headId](const BankCardApplication& a) { return a.debitCardApplyHId == headId; });
    if (it == allBankCardInfo_.end()) return;
    std::size_t row = std::size_t(it - allBankCardInfo_.begin());
    allBankCardInfo_.erase(it);
    if (allBankCardInfo_.empty())
        tableView()->reloadRowsAtIndexPaths({{0, row}});
    else
        tableView()->deleteRowsAtIndexPaths({{0, row}});
}
