/*
 * Lists a woman's lounge applications and lets her open, add or delete one. viewDidLoad() creates
 * the list and its callbacks, which must exist before viewWillAppear() refreshes it. Each
 * appearance also asks for her filing, whose answer sets or clears recentFiling_, and
 * addNewRecord() goes by that. New and existing applications both reach the form through
 * openForm().
 */
#include "union/lounge/LoungeRecordsViewController.h"

#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "union/lounge/LoungeFormViewController.h"
#include "union/lounge/LoungeRecordCell.h"

namespace {
constexpr double kHintHeight = 16;
}  // namespace

LoungeRecordsViewController::LoungeRecordsViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void LoungeRecordsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("三期女工休息室申請記錄");
    // The list exists only from here on: records() needs it, while the section header methods
    // check for null because they may be asked earlier.
    list_ = RecordList<LoungeApplication>::whole(*this, {.path = kListPath,
                                                         .rowsKey = "roomApplyInfoList",
                                                         .emptyText = kEmpty,
                                                         .emptyRowHeight = hv::Screen::mainSize().height - 64,
                                                         .coversOffline = false,
                                                         .pullToRefresh = true,
                                                         .offlineMessage = true});
    // Whatever number is sent, the server answers for the token's employee.
    list_->params = [] { return hv::Json{{"empNo", User::stored().value_or(User{}).userNo}}; };
    list_->cell = [](hv::TableView& table, LoungeApplication& a) {
        auto cell = LoungeRecordCell::cellWithTableView(table);
        cell->fill(a);
        return cell;
    };
    list_->height = [](const LoungeApplication&) { return LoungeRecordCell::kHeight; };
    // This id is what removeId() goes by once a deletion has succeeded.
    list_->id = [](const LoungeApplication& a) { return a.specialWroomApplyHId; };
    // The address is only lent for the call; openForm() gives the form a copy.
    list_->onSelect([this](const LoungeApplication& a) { openForm(&a); });
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withSystemItem(
        hv::BarButtonItem::SystemItem::Add, hv::guarded(this, [this](hv::BarButtonItem&) { addNewRecord(); })));
}

// One request for the rows and one for her filing each time the list shows; an empty list
// still scrolls so that a pull asks again.
void LoungeRecordsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Just one branch runs, so the rows are not requested twice when the table has a refresh
    // header.
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
    else list_->refresh();
    queryRecentFiling();
}

void LoungeRecordsViewController::queryRecentFiling() {
    ServerRequest::post(kFilingPath).loginOnExpiry().send(this, &LoungeRecordsViewController::filingArrived);
}

void LoungeRecordsViewController::filingArrived(const hv::Json& answer) {
    const hv::Json* filing = hv::jsonFind(answer, "specialWomanApply");
    // An answer without a filing object clears the one from an earlier visit, so new applications
    // are barred again.
    if (filing && filing->is_object()) recentFiling_ = hv::recordFromJson<WomenCareFiling>(*filing);
    else recentFiling_.reset();
}

void LoungeRecordsViewController::addNewRecord() {
    // Until the first answer about her filing arrives, recentFiling_ is empty, so an early tap
    // also brings the notice.
    if (recentFiling_) return openForm(nullptr);
    auto alert = std::make_shared<hv::AlertView>(kNoFiling, "", "確定", std::vector<std::string>{},
                                                 [](hv::AlertView&, int) {});
    alert->show();
}

// A null apply means a new application. The lambda captures the pointer by reference, so it has to
// run before this method returns.
void LoungeRecordsViewController::openForm(const LoungeApplication* apply) {
    Navigator::push<LoungeFormViewController>(*this, kStoryboard, LoungeFormViewController::kIdentifier,
                                              [&](LoungeFormViewController& form) {
                                                  // With nothing set, the form's hasRecord() stays
                                                  // false and it starts as a new application.
                                                  if (!apply) return;
                                                  form.setOneLoungeApply(*apply);
                                                  form.setHasTap(false);
                                              });
}

bool LoungeRecordsViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // A path may have no record behind it, in which case at() gives null and the row cannot be
    // edited.
    const LoungeApplication* a = list_->at(path);
    // States are compared as text: "0" and "X" allow the swipe, and any other value, an empty one
    // included, does not.
    return a && (a->state == "0" || a->state == "X");
}

void LoungeRecordsViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style,
                                                     hv::IndexPath path) {
    const LoungeApplication* a = list_->at(path);
    // The state is not looked at here; canEditRowAtIndexPath() decides which rows offer deletion.
    // A record without an id cannot be named to the server, so nothing is sent for it.
    if (style != hv::TableViewCellEditingStyle::Delete || !a || !a->specialWroomApplyHId) return;
    // The id is copied because the list may be reloaded before the answer comes, which could leave
    // the pointer stale and the row elsewhere. If record 42 moves from row 3 to row 0 meanwhile,
    // removeId(42) still takes out the right one.
    const long long id = *a->specialWroomApplyHId;
    // The server takes the number as text.
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"roomApplyInfoId", std::to_string(id)}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, id](const hv::Json&) { list_->removeId(id); });
}

std::optional<double> LoungeRecordsViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    // Must use the same condition as viewForHeaderInSection(), or an empty list would keep a blank
    // strip or a hint would get no height.
    return list_ && !list_->empty() ? kHintHeight : 0;
}

hv::ViewPtr LoungeRecordsViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    if (!list_ || list_->empty()) return nullptr;
    const double width = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, kHintHeight));
    auto hint = std::make_shared<hv::Label>(hv::Rect(0, 0, width, kHintHeight));
    hint->setText(kSwipeHint);
    hint->setTextColor(hv::Color::gray());
    hint->setFont(hv::Font::systemFontOfSize(12));
    hint->setBackgroundColor(hv::Color::rgb(230, 230, 230));
    header->addSubview(hint);
    return header;
}
