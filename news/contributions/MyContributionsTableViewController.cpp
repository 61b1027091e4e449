/*
 * Runs the list of the employee's own contributions: loading, opening a record in its form, and
 * deleting by swipe. viewDidLoad() creates the list that the other methods use, so none of them
 * may be called before it. Rows come from the server through the list; a tap leads to openForm(),
 * and a confirmed swipe posts the record's id and then reloads. The row is not taken out locally,
 * so the table changes only with the server's next answer.
 */
#include "news/contributions/MyContributionsTableViewController.h"

#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "news/contributions/ContributeFormViewController.h"
#include "news/contributions/ContributionsHomeViewController.h"
#include "news/contributions/ContributeStatus.h"
#include "news/contributions/HistoryCell.h"
#include "news/contributions/IWantToContributeForPhotosViewController.h"
#include "news/contributions/IWantToContributeForWordsViewController.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "ui/lists/PagedList.h"

MyContributionsTableViewController::MyContributionsTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void MyContributionsTableViewController::viewDidLoad() {
    setTitle("我的投稿");
    navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withTitle(
        "返回", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { backHome(); })));
    ListModel::Options o{.path = kPath,
                         .rowsKey = "contributeUserInfoList",
                         .emptyText = "暫無投稿紀錄！",
                         .emptyRow = ListModel::EmptyRow::Centered};
    o.paging.get = true;
    // An empty page ends the list, even when the rows fall short of the total claimed.
    o.paging.endAfterAnswer = true;
    // The options are moved into the list here, so any further setting has to be made above this
    // line.
    list_ = RecordList<ContributeUserInfo>::paged(*this, std::move(o));
    list_->cell = [](hv::TableView& table, ContributeUserInfo& record) {
        auto cell = HistoryCell::historyCellWithTabelView(table);
        cell->setContributeUserInfo(record);
        return cell;
    };
    list_->onSelect(this, &MyContributionsTableViewController::openForm);
}

// Runs on each appearance, so also on the return from a form, and leaves it to the list what to
// do.
void MyContributionsTableViewController::viewDidAppear(bool) { list_->appear(); }

void MyContributionsTableViewController::headerRefreshing() { list_->refresh(); }

// Looks through the navigation stack for the contributions home page and pops straight to it,
// dropping the pages between. With home, history and this page stacked in that order, one tap
// leads home.
void MyContributionsTableViewController::backHome() {
    auto* nav = navigationController();
    if (!nav) return;
    for (const auto& vc : nav->viewControllers()) {
        if (dynamic_cast<ContributionsHomeViewController*>(vc.get())) {
            // The bar is made visible before the home page comes back into view.
            nav->setNavigationBarHidden(false, true);
            nav->popToViewController(vc.get(), true);
            return;
        }
    }
    // Opened from elsewhere: back to whatever opened it.
    nav->popViewControllerAnimated(true);
}

// "B" is the type the photo form reports for itself. Any other type, or none, opens the text form.
// Both forms share the base class named in the push, so one callback can hand the record to
// either.
void MyContributionsTableViewController::openForm(const ContributeUserInfo& record) {
    const char* identifier = record.contributeType == std::string("B")
                                 ? IWantToContributeForPhotosViewController::kIdentifier
                                 : IWantToContributeForWordsViewController::kIdentifier;
    Navigator::push<ContributeFormViewController>(*this, kStoryboard, identifier,
                                                  [&](auto& form) { form.contributeUserInfo = record; });
}

// A path without a record, such as the empty row, cannot be swiped; otherwise the record's status
// decides.
bool MyContributionsTableViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const auto* record = list_->at(path);
    return record && ContributeStatus::isChangeable(record->status);
}

void MyContributionsTableViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) {
    const auto* record = list_->at(path);
    // The path is looked up again because the rows may have changed since the swipe was allowed.
    // Without a record or an id there is nothing to name in the request.
    if (style != hv::TableViewCellEditingStyle::Delete || !record || !record->userContributeId) return;
    // Copied because the record pointer leads into the list's rows, which a refresh can replace.
    const auto id = *record->userContributeId;
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"keyword", id}})
        .plain()
        .withToken(true)
        .loginOnExpiry()
        .send(this, [this](const hv::Json&) { headerRefreshing(); });
}
