#include "news/columns/AnnounceListView.h"

#include "news/columns/AnnounceViewCell.h"
#include "news/columns/WebMenu.h"
#include "platform/core/Guarded.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/ViewController.h"
#include "ui/carousel/CarouselView.h"
#include "ui/lists/PagedList.h"

AnnounceListView::AnnounceListView(hv::Rect frame, std::string menuNo, bool separatesTops)
    : hv::View(frame), menuNo_(std::move(menuNo)), separatesTops_(separatesTops) {}

std::shared_ptr<AnnounceListView> AnnounceListView::forColumn(hv::Rect frame,
                                                            std::weak_ptr<AnnounceListViewDelegate> delegate,
                                                            std::weak_ptr<hv::ViewController> owner,
                                                            std::string menuNo) {
    bool newest = menuNo == WebMenu::kNewestMenuNo;
    auto list = std::make_shared<AnnounceListView>(frame, std::move(menuNo), !newest);
    list->setUp(std::move(delegate), std::move(owner), false);
    return list;
}

std::shared_ptr<AnnounceListView> AnnounceListView::forSearch(hv::Rect frame,
                                                            std::weak_ptr<AnnounceListViewDelegate> delegate,
                                                            std::weak_ptr<hv::ViewController> owner) {
    auto list = std::make_shared<AnnounceListView>(frame, std::string(), false);
    list->setUp(std::move(delegate), std::move(owner), true);
    return list;
}

void AnnounceListView::setUp(std::weak_ptr<AnnounceListViewDelegate> delegate, std::weak_ptr<hv::ViewController> owner,
                            bool search) {
    delegate_ = std::move(delegate);
    homeTableView_ = std::make_shared<hv::TableView>(bounds());
    homeTableView_->setBackgroundColor(hv::Color::clear());
    homeTableView_->setDataSource(hv::sharedFrom(this));
    homeTableView_->setDelegate(hv::sharedFrom(this));
    addSubview(homeTableView_);

    PagedList::Options options;
    options.get = true;
    options.checkNetwork = false;
    options.endAfterAnswer = true;
    if (search) {
        options.path = "nau/announcement_queryConditionAnnounce.action";
        options.extraParams = {{"searchKey", ""}};
    } else if (menuNo_ == WebMenu::kNewestMenuNo) {
        options.path = "nau/announcement_queryNewestAnnounce.action";
    } else {
        options.path = "nau/announcement_queryCategoryAnnounce.action";
        options.extraParams = {{"menuNo", menuNo_}};
    }
    // The answer is the list itself.
    options.rowsKey = "";
    paged_ = std::make_shared<PagedList>(std::move(options), std::move(owner));
    paged_->onRows = hv::guarded(this, [this](const hv::Json& rows, bool first) { takeRows(rows, first); });
    // The paging is this view's own and asks only while the view holds it.
    paged_->loadedCount = [this] { return tableInfoArray_.size(); };
    paged_->countTotal = [this](const hv::Json&, bool) { return answerTotal_; };
    paged_->onLoaded = hv::guarded(this, [this] { showLoaded(); });
    paged_->setupRefresh(homeTableView_);
    if (search)
        if (auto footer = paged_->footer()) footer->noticeNoMoreData();
}

std::size_t AnnounceListView::currentPage() const { return paged_->currentPage(); }
long long AnnounceListView::totalCount() const { return paged_->total(); }
bool AnnounceListView::reloading() const { return paged_->isLoading(); }

void AnnounceListView::refreshData() { paged_->headerRereshing(); }
void AnnounceListView::loadMoreData() { paged_->loadMoreData(); }
void AnnounceListView::beginToRefresh() { paged_->beginRefreshing(); }

void AnnounceListView::takeRows(const hv::Json& answerRows, bool firstPage) {
    std::vector<HtmlDoc> rows = answerRows.is_array() ? hv::recordsFromJson<HtmlDoc>(answerRows) : std::vector<HtmlDoc>{};
    firstPageAnswer_ = firstPage;
    rowsBefore_ = tableInfoArray_.size();
    if (firstPage) {
        topAnnnounceCount_ = 0;
        if (separatesTops_) {
            // The leading run of pinned announcements; a pinned one after the first
            // ordinary record stays a row.
            std::size_t tops = 0;
            while (tops < rows.size() && rows[tops].isTop != "N") ++tops;
            if (tops > 0) {
                std::vector<CarouselItem> items;
                for (std::size_t i = 0; i < tops; ++i)
                    items.emplace_back(rows[i].htmlTitle, rows[i].fullMiddleImgUrl(),
                                       rows[i].htmlDocId ? std::to_string(*rows[i].htmlDocId) : std::string());
                if (auto carousel = std::dynamic_pointer_cast<CarouselView>(homeTableView_->tableHeaderView()))
                    carousel->changeImageViewsContent(std::move(items));
                rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(tops));
                topAnnnounceCount_ = static_cast<long long>(tops);
            }
        }
        tableInfoArray_ = rows;
    } else {
        tableInfoArray_.insert(tableInfoArray_.end(), rows.begin(), rows.end());
    }
    answerTotal_ = rows.empty() ? 0 : rows.front().totalCount - topAnnnounceCount_;
}

void AnnounceListView::showLoaded() {
    if (firstPageAnswer_ || rowsBefore_ > tableInfoArray_.size()) {
        homeTableView_->reloadData();
        return;
    }
    std::vector<hv::IndexPath> paths;
    for (std::size_t row = rowsBefore_; row < tableInfoArray_.size(); ++row) paths.push_back({0, row});
    if (!paths.empty()) homeTableView_->insertRowsAtIndexPaths(paths);
}

hv::TableViewCellPtr AnnounceListView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = AnnounceViewCell::AnnounceViewCellWithTableView(table);
    if (path.row < tableInfoArray_.size()) cell->setHtmlDoc(tableInfoArray_[path.row]);
    return cell;
}

void AnnounceListView::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (auto delegate = delegate_.lock()) delegate->didSelectedRowAthIndexPath(table, path, *this);
}
