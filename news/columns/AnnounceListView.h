#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/lists/RecordList.h"

namespace hv {
class ViewController;
}
class AnnounceListView;

class AnnounceListViewDelegate {
public:
    virtual ~AnnounceListViewDelegate() = default;
    // The user tapped the row of `doc`.
    virtual void announcementChosen(const HtmlDoc& doc) = 0;
};

// A list of announcements loaded ten at a time, with pull-to-refresh and load-more.
// Each list sends its own page requests, so every answer lands in the list that asked.
// A column list takes the leading run of top announcements out of its first page and
// hands them to its header carousel; its reachable total is the server's total minus them.
class AnnounceListView : public hv::View {
public:
    static constexpr double kRowHeight = 77;

    // The list of one column: the newest column's own path, else the column's path with "menuNo".
    static std::shared_ptr<AnnounceListView> forColumn(hv::Rect frame, std::weak_ptr<AnnounceListViewDelegate> delegate,
                                                      std::weak_ptr<hv::ViewController> owner, std::string menuNo);
    // The search results: "searchKey" (`setSearchKey`) goes with every page.
    static std::shared_ptr<AnnounceListView> forSearch(hv::Rect frame, std::weak_ptr<AnnounceListViewDelegate> delegate,
                                                      std::weak_ptr<hv::ViewController> owner);
    AnnounceListView(hv::Rect frame, std::string menuNo, bool separatesTops);
    const char* kind() const override { return "AnnounceListView"; }

    // The pull-to-refresh action (page 1), the load-more action, and the pull started by program.
    void refreshData();
    void loadMoreData();
    void beginToRefresh();
    // The key a search list sends, as the server takes it.
    void setSearchKey(std::string key) { searchKey_ = std::move(key); }

    const std::shared_ptr<hv::TableView>& homeTableView() const { return homeTableView_; }
    const std::vector<HtmlDoc>& tableInfoArray() const { return list_->rows(); }
    const std::string& menuNo() const { return menuNo_; }
    std::size_t currentPage() const;
    long long totalCount() const;
    long long topAnnnounceCount() const { return topAnnnounceCount_; }
    bool reloading() const;
    PagedList& pagedList() const { return list_->paging(); }

private:
    void setUp(std::weak_ptr<AnnounceListViewDelegate> delegate, std::weak_ptr<hv::ViewController> owner,
               bool search);
    void takeTops(std::vector<HtmlDoc>& records, bool firstPage);

    std::shared_ptr<hv::TableView> homeTableView_;
    std::shared_ptr<RecordList<HtmlDoc>> list_;
    std::weak_ptr<AnnounceListViewDelegate> delegate_;
    std::string menuNo_;
    std::string searchKey_;
    bool separatesTops_;
    long long topAnnnounceCount_ = 0;
    long long answerTotal_ = 0;
};
