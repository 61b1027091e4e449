#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Json.h"

class OfflineCover;
class ServerRequest;
namespace hv {
struct HttpError;
class RefreshFooter;
class RefreshHeader;
class TableView;
class TableViewCell;
class ViewController;
}  // namespace hv

// The paging of a list screen: page 1 on every pull-down (and each time the screen
// appears), the next page when the user scrolls to the end, ten rows a page, until
// the rows loaded reach the server's total. The screen keeps its records; this block
// asks, reads the answer's rows and total, drives the pull-down header and the
// load-more footer (with its title "數據加載中...\n共N頁,第M頁") and hands the rows
// over. Answers belong to the list that asked, and only the latest request of that
// list counts: an answer overtaken by a newer request is dropped.
class PagedList : public std::enable_shared_from_this<PagedList> {
public:
    static constexpr std::size_t kPageSize = 10;

    // Where the server's total is read.
    enum class Total { FirstRowTotalCount, AnswerTotal };
    // Which page the footer's title names: the one last loaded, or the one about to load.
    enum class TitlePage { LastLoaded, NextToLoad };

    struct Options {
        std::string path;
        std::string rowsKey;           // empty: the answer is the list of rows
        bool get = false;              // GET with "page" and "pageSize" in the query, else POST JSON
        bool requestedWith = true;     // the "x-requested-with" header (the token is always sent)
        bool checkNetwork = true;      // page requests are sent only with network
        // The pull-down says `noNetworkMessage` and sends nothing without network (off:
        // it sends, and a failure tells).
        bool pullChecksNetwork = true;
        Total total = Total::FirstRowTotalCount;
        // The answer's key of its total (`Total::AnswerTotal`).
        std::string totalKey = "total";
        TitlePage titlePage = TitlePage::LastLoaded;
        // The footer shows the end of the list after an answer that completes it
        // (else only once a load-more finds everything loaded).
        bool endAfterAnswer = false;
        std::string noNetworkMessage = "網絡不給力";
        // Said when a load-more finds no network (empty: nothing is said).
        std::string loadMoreOfflineMessage;
        // Under the busy overlay with this text (empty: none).
        std::string busyText;
        // Keys sent before "page" and "pageSize" in every page request (the record a
        // list belongs to).
        hv::Json extraParams = hv::Json::object();
        // Keys sent after "page" and the page size (a server that reads them in that order).
        hv::Json trailingParams = hv::Json::object();
        // The name the page size travels under ("limit" for the learning lists).
        std::string sizeKey = "pageSize";
        // Rows a page asks for (eight for the draw grids).
        std::size_t pageSize = kPageSize;
        // The page size travels as a text ("10") for a server that reads it so.
        bool pageSizeAsText = false;
        // A failure that ends the session also opens the login screen (off: the list
        // only reports it).
        bool loginOnFailure = true;
        // Without network a page asked for lays the no-network view over the table (its
        // button asks for that page again) instead of asking nothing. The pull-down
        // still only says there is no network.
        bool coversOffline = false;
    };

    // `owner` is the screen the failures are shown for (held weakly).
    PagedList(Options options, std::weak_ptr<hv::ViewController> owner);

    // The screen's records: given the rows of an answer, replace (page 1) or append.
    std::function<void(const hv::Json& rows, bool firstPage)> onRows;
    // How many records the screen holds now.
    std::function<std::size_t()> loadedCount;
    // After rows arrived: the screen reloads its table.
    std::function<void()> onLoaded;
    // Before each page request (a screen that sets its title there).
    std::function<void()> willRequest;
    // The server's total for an answer's rows, where a list reads it in its own way
    // (a list that takes rows out of page 1); by default the first row's "totalCount".
    std::function<long long(const hv::Json& rows, bool firstPage)> countTotal;
    // The whole answer of a page taken, before the table reloads (keys beside the rows).
    std::function<void(const hv::Json& answer, bool firstPage)> onAnswer;
    // After a page request failed and was reported (what the screen shows beside the rows).
    std::function<void(bool firstPage)> onFailure;
    // Whether there is anything to ask (a search with a text): while it says no, a
    // pull-down ends at once and sends nothing, the rows staying as they are.
    std::function<bool()> hasQuery;
    // Shapes each page request before it goes out (another server's road, a header,
    // a busy overlay).
    std::function<void(ServerRequest&)> adjustRequest;

    // The pull-down header (the frames "1" to "50") and the load-more footer.
    void setupRefresh(const std::shared_ptr<hv::TableView>& table);
    // The pull-down header alone, running `action` when pulled (a list in one answer).
    static std::shared_ptr<hv::RefreshHeader> attachHeader(const std::shared_ptr<hv::TableView>& table,
                                                           std::function<void()> action);
    // The screen came into view: without network a message, else a pull-down refresh.
    void appear();
    // Starts the pull-down refresh as the user's pull does.
    void beginRefreshing();
    // The pull-down's action: page 1.
    void headerRefreshing();
    // The footer's action: the next page while rows are missing.
    void loadMoreData();

    // Rows the screen took out after the server deleted them. The server's later rows
    // move up by as many, so the next page asked for starts at the first row not yet
    // shown (its rows already shown are skipped) and the total shrinks.
    void recordsRemoved(std::size_t count);
    // Sets one of the keys sent before "page" and "pageSize" (a search key).
    void setParam(const std::string& key, hv::Json value) { options_.extraParams[key] = std::move(value); }
    // Whether a page request is under way.
    bool isLoading() const { return loading_; }
    // The screen emptied its list: the answer of a page request still under way is
    // dropped, so its rows do not come back into the emptied list.
    void dropAnswerUnderWay();
    // Replaces the keys sent before "page" and "pageSize" (a list whose owner changes).
    void setExtraParams(hv::Json params) { options_.extraParams = std::move(params); }
    // Where the next page requests go (a list whose request changes with a filter).
    void setPath(std::string path) { options_.path = std::move(path); }

    std::size_t currentPage() const { return currentPage_; }
    // The page of the request being made (read while its parameters are gathered).
    std::size_t askedPage() const { return askedPage_; }
    long long total() const { return total_; }
    static std::size_t pageCount(long long total, std::size_t pageSize = kPageSize);
    // The footer's loading title.
    static std::string pageTitle(long long total, std::size_t page, std::size_t pageSize = kPageSize);

    std::shared_ptr<hv::RefreshHeader> header() const;
    std::shared_ptr<hv::RefreshFooter> footer() const;
    // The no-network view of `coversOffline` (null without it).
    OfflineCover* offlineCover() const { return cover_.get(); }

    // The one row of an empty list, with `text`.
    static std::shared_ptr<hv::TableViewCell> emptyRow(hv::TableView& table, const std::string& text);

private:
    // `skip`: rows at the page's start already shown (a page asked again after deletions).
    void requestPage(std::size_t page, std::size_t skip = 0);
    void answered(unsigned long long serial, std::size_t page, const hv::Json& answer, std::size_t skip);
    void failed(unsigned long long serial, std::size_t page, const hv::HttpError& error);
    void setPageDesc();
    void endRefreshing();

    Options options_;
    std::weak_ptr<hv::ViewController> owner_;
    std::weak_ptr<hv::TableView> table_;
    std::shared_ptr<hv::RefreshFooter> footer_;
    std::shared_ptr<OfflineCover> cover_;
    std::size_t currentPage_ = 1;
    std::size_t pageBefore_ = 1;  // the page loaded before the request under way
    std::size_t removed_ = 0;     // rows taken out since the pages lined up with the server's
    std::size_t askedPage_ = 1;  // the page last asked for, sent or not
    long long total_ = 0;
    unsigned long long latest_ = 0;  // serial of the latest page request
    bool loading_ = false;
};
