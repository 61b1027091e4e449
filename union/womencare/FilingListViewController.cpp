/*
 * Lists the pregnancy and nursing filings in two groups, from which the member opens, adds or
 * deletes a filing or goes on to the lounge form. Each appearance starts the header's refresh,
 * whose action sends the one request. The answer's two arrays become rows and also decide
 * typesInProgress_, which is handed to the form for new and existing filings alike. The refresh is
 * ended on each way out: nothing sent, answer arrived or request failed.
 */
#include "union/womencare/FilingListViewController.h"

#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "forms/model/FormStatusCode.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Date.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "ui/lists/PagedList.h"
#include "union/womencare/FilingCell.h"
#include "union/womencare/WomenCareFormEntry.h"

namespace {

constexpr const char* kLoungeBoard = "Party";
constexpr const char* kLoungeForm = "loungeApplyTVC";
constexpr const char* kFilingForm = "speWomenDetailTVC";

// Whether any filing of the list is past open and not rejected (no code counts as such).
bool anyInProgress(const std::vector<WomenCareFiling>& filings) {
    for (const auto& f : filings)
        if (f.specialWomanApplyStatus != FormStatusCode::kOpen && f.specialWomanApplyStatus != FormStatusCode::kRejected)
            return true;
    return false;
}

}  // namespace

FilingListViewController::FilingListViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void FilingListViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("三期女工備案申請記錄");
    // This list does not ask the server itself; filingsArrived hands it the rows through setRows.
    list_ = RecordList<Row>::handed(
        *this, {.emptyText = kEmpty, .emptyRowHeight = FilingCell::kHeight, .layout = ListModel::Layout::Grouped});
    // Key and title come from the same flag, so rows with one key share one title. filingsArrived
    // puts the pregnancy rows first, which keeps each group together.
    list_->key = [](const Row& r) { return std::string(r.pregnancy ? "1" : "2"); };
    list_->title = [](const Row& r) { return std::string(r.pregnancy ? "懷孕備案記錄" : "哺乳備案記錄"); };
    list_->cell = [this](hv::TableView& table, Row& r) {
        auto cell = FilingCell::cellWithTableView(table);
        // The day is taken at each fill, so after midnight a row's link follows the new day once
        // the row is filled again.
        cell->fill(r.filing, CampusDays::campusDay(hv::Date::now()));
        cell->applyTapped = hv::guarded(this, [this] { openLounge(); });
        return cell;
    };
    list_->height = [](const Row&) { return FilingCell::kHeight; };
    // Deletion finds its row by this id through removeId.
    list_->id = [](const Row& r) { return r.filing.specialWomanApplyBId; };
    list_->onSelect(this, &FilingListViewController::openFiling);
    // beginRefreshing relies on this action to send the request, so the header is attached here,
    // before the first appearance.
    PagedList::attachHeader(tableView(), hv::guarded(this, [this] { queryFilings(); }));
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "新增", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { newFiling(); })));
}

// Back from a form, the list shows the filings' new states.
void FilingListViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    beginRefreshing();
}

void FilingListViewController::backAndSkip(LoginViewController&) { beginRefreshing(); }

// The pull's refreshing sends the one request.
void FilingListViewController::beginRefreshing() {
    // Either the header's action or the direct call sends the request; doing both would ask twice.
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
    else queryFilings();
}

void FilingListViewController::endRefreshing() {
    // Checks for a running refresh first, since a query sent without the header has none to end.
    if (auto header = hv::RefreshHeader::of(*tableView()); header && header->isRefreshing()) header->endRefreshing();
}

void FilingListViewController::queryFilings() {
    auto reply = ServerRequest::post(kListPath)
                     .needsNetwork()
                     .send(this, &FilingListViewController::filingsArrived)
                     .orElse(&FilingListViewController::filingsFailed);
    // If nothing was sent, no answer will come to end the refresh, so it ends here.
    if (!reply.sent()) endRefreshing();
}

void FilingListViewController::filingsArrived(const hv::Json& answer) {
    auto born = hv::recordsAt<WomenCareFiling>(answer, "womanBornBs");
    auto feed = hv::recordsAt<WomenCareFiling>(answer, "womanFeedBs");
    // Rebuilt from each answer, so a type whose last filing in progress was rejected drops out.
    // This has to happen before the loops below move the filings out of both vectors.
    typesInProgress_.clear();
    if (anyInProgress(born)) typesInProgress_.push_back(WomenCareFiling::kPregnancy);
    if (anyInProgress(feed)) typesInProgress_.push_back(WomenCareFiling::kNursing);
    std::vector<Row> rows;
    rows.reserve(born.size() + feed.size());
    for (auto& f : born) rows.push_back({std::move(f), true});
    for (auto& f : feed) rows.push_back({std::move(f), false});
    endRefreshing();
    list_->setRows(std::move(rows));
}

void FilingListViewController::filingsFailed(const hv::HttpError& error) {
    endRefreshing();
    ErrorMessage::showError(error, true, this);
}

// Opens the same form as openFiling but hands it no filing, just the types already in progress.
void FilingListViewController::newFiling() {
    Navigator::push<WomenCareFormEntry>(*this, kStoryboard, kFilingForm, [this](WomenCareFormEntry& form) {
        form.setApplySpeTypeArray(typesInProgress_);
    });
}

void FilingListViewController::openFiling(const Row& row) {
    Navigator::push<WomenCareFormEntry>(*this, kStoryboard, kFilingForm, [&](WomenCareFormEntry& form) {
        form.setOneSpeWomenApply(row.filing);
        form.setApplySpeTypeArray(typesInProgress_);
    });
}

void FilingListViewController::openLounge() { Navigator::push(*this, kLoungeBoard, kLoungeForm); }

bool FilingListViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const Row* r = list_->at(path);
    // Only a filing whose state can still be changed may be swiped; a path without a row is
    // refused.
    return r && FormStatusCode::isChangeable(r->filing.specialWomanApplyStatus);
}

void FilingListViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style,
                                                  hv::IndexPath path) {
    const Row* r = list_->at(path);
    if (style != hv::TableViewCellEditingStyle::Delete || !r || !r->filing.specialWomanApplyBId) return;
    // Copied out because r points into the list, whose rows may be replaced before the answer
    // comes. The row itself stays until the server has answered.
    const long long id = *r->filing.specialWomanApplyBId;
    // The row goes by its id: a reload may have moved it since the swipe.
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"sepecialWomanApplyBId", id}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, id](const hv::Json&) { list_->removeId(id); });
}
