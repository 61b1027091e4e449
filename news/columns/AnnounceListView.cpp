/*
 * Shows a paged list of announcements for a column, for the newest column or for a search,
 * differing in request path and parameters. The factories create the view and call setUp, which
 * joins a table to a RecordList and installs the callbacks. Each answer passes through takeTops,
 * which may move leading pinned records to the header carousel and works out the total that the
 * paging reads. A tap goes to the delegate, which is held weakly and may be gone.
 */
#include "news/columns/AnnounceListView.h"

#include "news/columns/AnnounceViewCell.h"
#include "news/columns/WebMenu.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/ViewController.h"
#include "ui/carousel/CarouselView.h"
#include "ui/lists/PagedList.h"

// Stores the settings only. The table and list_ stay null until setUp has run, and the accessors
// that go through list_ depend on it, so instances should come from the factories.
AnnounceListView::AnnounceListView(hv::Rect frame, std::string menuNo, bool separatesTops)
    : hv::View(frame), menuNo_(std::move(menuNo)), separatesTops_(separatesTops) {}

std::shared_ptr<AnnounceListView> AnnounceListView::forColumn(hv::Rect frame,
                                                            std::weak_ptr<AnnounceListViewDelegate> delegate,
                                                            std::weak_ptr<hv::ViewController> owner,
                                                            std::string menuNo) {
    // Compared before menuNo is moved into the new view; afterwards the parameter no longer
    // reliably holds its value. The newest column keeps its pinned records as ordinary rows.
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
    addSubview(homeTableView_);

    const bool newest = menuNo_ == WebMenu::kNewestMenuNo;
    // The answer is the list itself.
    ListModel::Options o{.path = search   ? "nau/announcement_queryConditionAnnounce.action"
                                 : newest ? "nau/announcement_queryNewestAnnounce.action"
                                          : "nau/announcement_queryCategoryAnnounce.action"};
    o.paging.get = true;
    o.paging.checkNetwork = false;
    o.paging.pullChecksNetwork = false;  // a pull goes out offline too; its failure tells
    o.paging.endAfterAnswer = true;
    o.paging.loginOnFailure = false;
    // The parameter callbacks set after this read the members when they are called, so a key given
    // to setSearchKey applies to later requests without rebuilding the list.
    list_ = RecordList<HtmlDoc>::paged(ListModel::Host{homeTableView_, std::move(owner), {}, {}}, std::move(o));
    // The list is this view's own and lives no longer than it.
    if (search) list_->params = [this] { return hv::Json{{"searchKey", searchKey_}}; };
    else if (!newest) list_->params = [this] { return hv::Json{{"menuNo", menuNo_}}; };
    list_->arrived = [this](std::vector<HtmlDoc>& records, bool firstPage) { takeTops(records, firstPage); };
    // Ignores the raw answer and returns what takeTops computed, so takeTops has to have handled
    // the same answer first.
    list_->paging().countTotal = [this](const hv::Json&, bool) { return answerTotal_; };
    list_->cell = [](hv::TableView& table, HtmlDoc& doc) {
        auto cell = AnnounceViewCell::AnnounceViewCellWithTableView(table);
        cell->setHtmlDoc(doc);
        return cell;
    };
    list_->height = [](const HtmlDoc&) { return kRowHeight; };
    list_->onSelect([this](const HtmlDoc& doc) {
        // Deselects first, so the row does not stay highlighted when the user comes back, and does
        // so even if the delegate has gone.
        for (const auto& path : homeTableView_->indexPathsForSelectedRows()) homeTableView_->deselectRowAtIndexPath(path, true);
        if (auto delegate = delegate_.lock()) delegate->announcementChosen(doc);
    });
    // A search list starts with its footer marked as finished, before any search has been made.
    if (search)
        if (auto footer = list_->paging().footer()) footer->noticeNoMoreData();
}

std::size_t AnnounceListView::currentPage() const { return list_->paging().currentPage(); }
long long AnnounceListView::totalCount() const { return list_->paging().total(); }
bool AnnounceListView::reloading() const { return list_->paging().isLoading(); }

void AnnounceListView::refreshData() { list_->paging().headerRefreshing(); }
void AnnounceListView::loadMoreData() { list_->loadMore(); }
void AnnounceListView::beginToRefresh() { list_->refresh(); }

// Edits the page in place, so what it erases never becomes a row. With isTop values Y, Y, N, Y on
// the first page, two records go to the carousel and two stay.
void AnnounceListView::takeTops(std::vector<HtmlDoc>& rows, bool firstPage) {
    if (firstPage) {
        // Reset on each first page, so a refresh does not keep the count of an earlier answer.
        // Later pages keep it, because their totals need the same deduction.
        topAnnnounceCount_ = 0;
        if (separatesTops_) {
            // The leading run of pinned announcements; a pinned one after the first
            // ordinary record stays a row.
            std::size_t tops = 0;
            while (tops < rows.size() && rows[tops].isTop != "N") ++tops;
            if (tops > 0) {
                // Built before the erase, since the items take their title, image and id from
                // those leading records. A record without an id gives an empty text.
                std::vector<CarouselItem> items;
                for (std::size_t i = 0; i < tops; ++i)
                    items.emplace_back(rows[i].htmlTitle, rows[i].fullMiddleImgUrl(),
                                       rows[i].htmlDocId ? std::to_string(*rows[i].htmlDocId) : std::string());
                if (auto carousel = std::dynamic_pointer_cast<CarouselView>(homeTableView_->tableHeaderView()))
                    carousel->changeImageViewsContent(std::move(items));
                // The records leave the rows even when the table header is not a carousel, so
                // whoever wants them seen has to install a CarouselView there before the first
                // page arrives.
                rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(tops));
                topAnnnounceCount_ = static_cast<long long>(tops);
            }
        }
    }
    // The total comes from the first remaining record. With a server total of 25 and 3 pinned
    // records it is 22, on later pages as well. A page with no rows left gives 0.
    answerTotal_ = rows.empty() ? 0 : rows.front().totalCount - topAnnnounceCount_;
}
