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
    PagedList::Options options;
    options.path = kPath;
    options.rowsKey = "contributeUserInfoList";
    options.get = true;
    // An empty page ends the list, even when the rows fall short of the total claimed.
    options.endAfterAnswer = true;
    // The list is the screen's own: its callbacks never outlive it.
    paged_ = std::make_shared<PagedList>(options, weak_from_this());
    paged_->onRows = [this](const hv::Json& rows, bool firstPage) {
        auto page = hv::recordsFromJson<ContributeUserInfo>(rows);
        if (firstPage)
            records_ = std::move(page);
        else
            records_.insert(records_.end(), page.begin(), page.end());
    };
    paged_->loadedCount = [this] { return records_.size(); };
    paged_->onLoaded = [this] { tableView()->reloadData(); };
    paged_->setupRefresh(tableView());
}

void MyContributionsTableViewController::viewDidAppear(bool) { paged_->appear(); }

void MyContributionsTableViewController::headerRereshing() { paged_->beginRefreshing(); }

void MyContributionsTableViewController::backHome() {
    auto* nav = navigationController();
    if (!nav) return;
    for (const auto& vc : nav->viewControllers()) {
        if (dynamic_cast<ContributionsHomeViewController*>(vc.get())) {
            nav->setNavigationBarHidden(false, true);
            nav->popToViewController(vc.get(), true);
            return;
        }
    }
    // Opened from elsewhere: back to whatever opened it.
    nav->popViewControllerAnimated(true);
}

std::size_t MyContributionsTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return records_.empty() ? 1 : records_.size();
}

hv::TableViewCellPtr MyContributionsTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (records_.empty()) return PagedList::emptyRow(table, "暫無投稿紀錄！");
    auto cell = HistoryCell::historyCellWithTabelView(table);
    cell->setContributeUserInfo(records_.at(path.row));
    return cell;
}

void MyContributionsTableViewController::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.row >= records_.size()) return;
    const ContributeUserInfo& record = records_[path.row];
    const char* identifier = record.contributeType == std::string("B")
                                 ? IWantToContributeForPhotosViewController::kIdentifier
                                 : IWantToContributeForWordsViewController::kIdentifier;
    Navigator::push<ContributeFormViewController>(*this, kStoryboard, identifier,
                                                  [&](auto& form) { form.contributeUserInfo = record; });
}

bool MyContributionsTableViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.row < records_.size() && ContributeStatus::isChangeable(records_[path.row].status);
}

void MyContributionsTableViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) {
    if (style != hv::TableViewCellEditingStyle::Delete || path.row >= records_.size()) return;
    const auto& id = records_[path.row].userContributeId;
    if (!id) return;
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"keyword", *id}})
        .plain()
        .withToken(true)
        .loginOnExpiry()
        .send(this, [this](const hv::Json&) { headerRereshing(); });
}
