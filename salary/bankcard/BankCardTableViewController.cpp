/*
 * Fetches the employee's applications, lists them, and leads to the form for a new or an existing
 * one. Each appearance with a network starts the refresh header, whose callback posts the query;
 * the answer replaces the rows and recomputes hasApply_, which gates the add button. Deleting goes
 * to the server first, and the row leaves the list only when the success callback runs. Both
 * outcomes of a query end the refresh animation.
 */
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
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "salary/bankcard/BankCardCell.h"
#include "salary/bankcard/BankCardStatus.h"

BankCardTableViewController::BankCardTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("銀行卡變更");
}

BankCardTableViewController::~BankCardTableViewController() = default;

void BankCardTableViewController::viewDidLoad() {
    // The screen asks itself: its pull-down, its network message and its failure report
    // are its own.
    list_ = RecordList<BankCardApplication>::handed(*this, {.emptyText = "暫無申請記錄", .emptyRowHeight = 50});
    // These callbacks have to be in place before rows arrive: they supply the cell, the height and
    // the id by which removeId later finds a record.
    list_->cell = [](hv::TableView& table, const BankCardApplication& apply) {
        auto cell = BankCardCell::bankCardCellWithTableView(table);
        cell->showApply(apply);
        return cell;
    };
    list_->height = [](const BankCardApplication&) { return BankCardCell::kHeight; };
    list_->id = [](const BankCardApplication& apply) { return std::optional<long long>(apply.debitCardApplyHId); };
    list_->onSelect(this, &BankCardTableViewController::openApplication);
    setupRefresh();
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "新增", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) {
            if (shouldPerformSegueWithIdentifier("newBankCardApply")) newApplication();
        })));
}

void BankCardTableViewController::setupRefresh() {
    auto header = hv::RefreshHeader::attach(tableView(), hv::guarded(this, [this] { headerRefreshing(); }));
    // The header's frames are images named "1" to "50", and the same sequence serves all three
    // states.
    std::vector<std::string> frames;
    for (int i = 1; i <= 50; ++i) frames.push_back(std::to_string(i));
    for (auto state : {hv::RefreshState::Idle, hv::RefreshState::Pulling, hv::RefreshState::Refreshing})
        header->setImages(frames, state);
}

void BankCardTableViewController::viewDidAppear(bool animated) {
    hv::TableViewController::viewDidAppear(animated);
    // Without a network the header is not started, and the rows already on screen stay as they
    // are.
    if (!NetworkCheck::isReachable()) return;
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
}

void BankCardTableViewController::headerRefreshing() { queryDebitCards(); }

void BankCardTableViewController::queryDebitCards() {
    auto reply = ServerRequest::post(kListPath)
                     .needsNetwork()
                     .loginOnExpiry()
                     .send(this, &BankCardTableViewController::applicationsArrived)
                     .orElse(&BankCardTableViewController::applicationsFailed);
    // A request that was not sent gets no answer to stop the header, so it is stopped here.
    if (!reply.sent()) endRefreshing();
}

void BankCardTableViewController::applicationsArrived(const hv::Json& answer) {
    auto applies = hv::recordsAt<BankCardApplication>(answer, "debitCardApplyB");
    // The description is filled in before the rows are handed over, because the vector is moved
    // into the list below and cannot be used afterwards.
    for (auto& apply : applies) apply.debitCardApplyStatusDesc = BankCardStatus::description(apply);
    endRefreshing();
    list_->setRows(std::move(applies));
    // Reads the rows back through the list since the local vector has been moved from. One
    // blocking record is enough, and an empty list gives false, which allows a new application.
    hasApply_ = std::any_of(allBankCardInfo().begin(), allBankCardInfo().end(), [](const BankCardApplication& a) {
        return BankCardStatus::blocksNewApplication(a.debitCardApplyStatus);
    });
}

void BankCardTableViewController::applicationsFailed(const hv::HttpError& error) {
    // The animation is ended before the error is shown, so a failed query does not leave the
    // header spinning. The rows and hasApply_ keep their values from the last successful answer.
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

// A null record opens a blank form by passing an empty JSON object; otherwise the record travels
// to the form as JSON. The member is replaced only when the push yields a form.
void BankCardTableViewController::openForm(const BankCardApplication* apply) {
    if (auto form = Navigator::push(*this, Navigator::boardOf(*this, "Service"), kFormIdentifier,
                                    apply ? hv::recordToJson(*apply) : hv::Json::object()))
        bankCardDetailTVC = form;
}

void BankCardTableViewController::openApplication(const BankCardApplication& apply) {
    // Clears the highlight before the form covers the list, so the row is not still selected on
    // return.
    if (auto selected = tableView()->indexPathForSelectedRow()) tableView()->deselectRowAtIndexPath(*selected, true);
    openForm(&apply);
}

// Whether a row may be deleted follows its status code, not the text its cell shows.
bool BankCardTableViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const BankCardApplication* apply = list_->at(path);
    return apply && BankCardStatus::isOpenOrRejected(apply->debitCardApplyStatus);
}

hv::TableViewCellEditingStyle BankCardTableViewController::editingStyleForRowAtIndexPath(hv::TableView& table,
                                                                                        hv::IndexPath path) {
    // Uses the same test as canEditRowAtIndexPath, so the delete control and the permission to
    // edit cannot disagree.
    return canEditRowAtIndexPath(table, path) ? hv::TableViewCellEditingStyle::Delete
                                              : hv::TableViewCellEditingStyle::None;
}

void BankCardTableViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style,
                                                     hv::IndexPath path) {
    const BankCardApplication* apply = list_->at(path);
    if (style != hv::TableViewCellEditingStyle::Delete || !apply) return;
    // The id is copied out now because the pointer refers to a row of the list, which a reload may
    // replace before the server answers.
    long long headId = apply->debitCardApplyHId;
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"debitCardApplyHId", headId}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, headId](const hv::Json&) { deleted(headId); });
}

// The record is found again by its id: the list may have been reloaded meanwhile.
void BankCardTableViewController::deleted(long long headId) { list_->removeId(headId); }
