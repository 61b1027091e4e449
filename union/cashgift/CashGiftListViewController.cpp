/*
 * Shows the member's gift applications and leads to the form for opening or adding one. Two
 * request chains run side by side: coming into view asks for the personal data and then the
 * performance check, while the refresh header asks for the list itself. The answers meet in
 * openForm, which hands the form whatever has arrived by then. Deleting a row goes to the server
 * first, and the row leaves the list only in the answer's handler.
 */
#include "union/cashgift/CashGiftListViewController.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "forms/model/FormStatusCode.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/net/HttpError.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "ui/lists/PagedList.h"
#include "union/cashgift/CashGiftCell.h"
#include "union/cashgift/CashGiftFormEntry.h"
#include "union/cashgift/CashGiftFormViewController.h"

CashGiftListViewController::CashGiftListViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void CashGiftListViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("禮金申請");
    // Marriage gifts first, then birth gifts, a section each.
    list_ = RecordList<CashGiftApplication>::handed(
        *this, {.emptyText = kEmpty, .emptyRowHeight = CashGiftCell::kHeight, .layout = ListModel::Layout::Grouped});
    // Rows are grouped by this value, so it must be set before setRows; listArrived does that for
    // both lists.
    list_->key = [](const CashGiftApplication& g) { return g.cashType; };
    // Any type other than marriage gets the birth title, which is enough because listArrived
    // assigns just these two types.
    list_->title = [](const CashGiftApplication& g) {
        return std::string(g.cashType == CashGiftApplication::kMarriage ? "結婚禮金申請記錄" : "生育禮金申請記錄");
    };
    list_->cell = [](hv::TableView& table, CashGiftApplication& g) {
        auto cell = CashGiftCell::cellWithTableView(table);
        cell->fill(g);
        return cell;
    };
    list_->height = [](const CashGiftApplication&) { return CashGiftCell::kHeight; };
    // The same id that removeId is given after a delete, so the row can be found without its
    // position.
    list_->id = [](const CashGiftApplication& g) { return g.cashgiftApplyBId; };
    // The pointer is meant for this call only; openForm passes the record on to the form's setter
    // and keeps nothing.
    list_->onSelect([this](const CashGiftApplication& g) { openForm(&g); });
    // The header's handler is what sends the list request, so beginRefreshing relies on this
    // having been attached.
    PagedList::attachHeader(tableView(), hv::guarded(this, [this] { queryCashgiftApply(); }));
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "新增", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { newApplication(); })));
}

// Personal data, then the performance check, each time the list comes into view.
void CashGiftListViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryPersonalInfo();
}

void CashGiftListViewController::viewDidAppear(bool animated) {
    // Reloads on every appearance, so coming back from the form also shows what was changed there.
    hv::TableViewController::viewDidAppear(animated);
    beginRefreshing();
}

// Asks for the list again once the login screen reports back.
void CashGiftListViewController::backAndSkip(LoginViewController&) { beginRefreshing(); }

// The pull's refreshing sends the one request.
void CashGiftListViewController::beginRefreshing() {
    // With a header, starting it is enough; calling queryCashgiftApply as well would send the
    // request twice. Without one, the query is sent directly.
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
    else queryCashgiftApply();
}

void CashGiftListViewController::endRefreshing() {
    // Checks the state first, because the list can also be queried without the header spinning.
    if (auto header = hv::RefreshHeader::of(*tableView()); header && header->isRefreshing()) header->endRefreshing();
}

void CashGiftListViewController::queryCashgiftApply() {
    auto reply = ServerRequest::post("hr/cashgiftApply_queryCashgiftApply.action")
                     .needsNetwork()
                     .send(this, &CashGiftListViewController::listArrived)
                     .orElse(&CashGiftListViewController::listFailed);
    // A request that did not go out must still stop the header here, as the handlers that normally
    // do so belong to a sent one.
    if (!reply.sent()) endRefreshing();
}

// The rows shown stay; the next pull asks again.
void CashGiftListViewController::listFailed(const hv::HttpError& error) {
    endRefreshing();
    ErrorMessage::showError(error, true, this);
}

void CashGiftListViewController::listArrived(const hv::Json& answer) {
    // Marriage rows go in first and birth rows are appended: two of the one and one of the other
    // give three rows, with the birth gift last.
    std::vector<CashGiftApplication> rows = hv::recordsAt<CashGiftApplication>(answer, "marryCashBs");
    // A section per list: the type of the list it came in, whatever the record says.
    for (auto& g : rows) g.cashType = CashGiftApplication::kMarriage;
    for (auto& g : hv::recordsAt<CashGiftApplication>(answer, "bornCashBs")) {
        g.cashType = CashGiftApplication::kBirth;
        rows.push_back(std::move(g));
    }
    endRefreshing();
    list_->setRows(std::move(rows));
}

// First link of the chain: the performance check is sent from this answer's handler, so without an
// answer prePerformance_ keeps its earlier value.
void CashGiftListViewController::queryPersonalInfo() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .loginOnExpiry()
        .send(this, &CashGiftListViewController::personalInfoArrived);
}

void CashGiftListViewController::personalInfoArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // An answer without an "emp" object leaves the earlier employee in place, and the performance
    // check is sent all the same.
    if (emp && emp->is_object()) empInfo_ = hv::recordFromJson<Employee>(*emp);
    ServerRequest::post("hr/cashgiftApply_queryPrePerformanceByEmpNo.action")
        .loginOnExpiry()
        .send(this, &CashGiftListViewController::prePerformanceArrived);
}

void CashGiftListViewController::prePerformanceArrived(const hv::Json& answer) {
    prePerformance_ = hv::jsonText(answer, "prePerformance");
}

void CashGiftListViewController::newApplication() {
    // Also refuses while the check has not answered yet, since prePerformance_ starts empty and
    // only an exact "是" passes.
    if (!isPrePerformance()) {
        MixUtil::showError(kNotQualified);
        return;
    }
    openForm(nullptr);
}

// Null means a new application: the form gets no record, so its hasRecord stays false. The lambda
// captures by reference and must therefore run before this method returns.
void CashGiftListViewController::openForm(const CashGiftApplication* record) {
    Navigator::push<CashGiftFormEntry>(*this, kStoryboard, CashGiftFormViewController::kIdentifier, [&](auto& entry) {
        if (record) entry.setOneCashgiftApply(*record);
        if (empInfo_) entry.setEmployee(*empInfo_);
        entry.setPrePerformance(prePerformance_);
        entry.setHasTap(false);
    });
}

// Offers the delete swipe only where a row exists and its status may still be changed.
bool CashGiftListViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const CashGiftApplication* g = list_->at(path);
    return g && FormStatusCode::isChangeable(g->status);
}

void CashGiftListViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style,
                                                     hv::IndexPath path) {
    const CashGiftApplication* g = list_->at(path);
    // A record without an id cannot be named to the server, so nothing is sent for it.
    if (style != hv::TableViewCellEditingStyle::Delete || !g || !g->cashgiftApplyBId) return;
    // Copied out now, because the row pointer may no longer be valid when the answer comes.
    const long long id = *g->cashgiftApplyBId;
    // The row goes by its id: a reload may have moved it since the swipe.
    ServerRequest::post("hr/cashgiftApply_deleteCashgiftApplyByBId.action")
        .params(hv::Json{{"cashgiftApplyBId", id}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, id](const hv::Json&) { list_->removeId(id); });
}
