/*
 * Loads a server list page by page and keeps its header, footer and counters in step. A pull-down
 * or a scroll to the end leads to requestPage, which stamps the request with a serial and sends
 * it. The outcome comes back through answered or failed, and both ignore a serial that is no
 * longer the latest. The total taken from an answer then decides whether loadMoreData asks again
 * or ends the list.
 */
#include "ui/lists/PagedList.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/placeholders/OfflineCover.h"

namespace {
constexpr const char* kEmptyRowIdentifier = "NoDataCell";
constexpr int kRefreshFrames = 50;
}  // namespace

PagedList::PagedList(Options options, std::weak_ptr<hv::ViewController> owner)
    : options_(std::move(options)), owner_(std::move(owner)) {}


std::size_t PagedList::pageCount(long long total, std::size_t pageSize) {
    // A page size of 0 falls back to kPageSize, so the division never meets a zero. With 21
    // records and a size of 10 the result is 3 pages.
    const long long size = hv::clampedInteger<long long>(pageSize ? pageSize : kPageSize);
    return hv::clampedInteger<std::size_t>(hv::ceilingDivide(total, size));
}

std::string PagedList::pageTitle(long long total, std::size_t page, std::size_t pageSize) {
    return "數據加載中...\n共" + std::to_string(pageCount(total, pageSize)) + "頁,第" + std::to_string(page) + "頁";
}

void PagedList::setupRefresh(const std::shared_ptr<hv::TableView>& table) {
    // Held weakly: the list does not keep its table alive, and header() returns null once the
    // table is gone.
    table_ = table;
    attachHeader(table, hv::guarded(this, [this] { headerRefreshing(); }));
    footer_ = hv::RefreshFooter::attach(table, hv::guarded(this, [this] { loadMoreData(); }));
    if (options_.coversOffline)
        cover_ = std::make_shared<OfflineCover>(table, hv::guarded(this, [this] { requestPage(askedPage_); }));
}

std::shared_ptr<hv::RefreshHeader> PagedList::attachHeader(const std::shared_ptr<hv::TableView>& table,
                                                           std::function<void()> action) {
    auto header = hv::RefreshHeader::attach(table, std::move(action));
    std::vector<std::string> frames;
    for (int i = 1; i <= kRefreshFrames; ++i) frames.push_back(std::to_string(i));
    for (auto state : {hv::RefreshState::Idle, hv::RefreshState::Pulling, hv::RefreshState::Refreshing})
        header->setImages(frames, state);
    return header;
}

std::shared_ptr<hv::RefreshHeader> PagedList::header() const {
    auto table = table_.lock();
    return table ? hv::RefreshHeader::of(*table) : nullptr;
}

std::shared_ptr<hv::RefreshFooter> PagedList::footer() const { return footer_; }

void PagedList::appear() {
    if (!NetworkCheck::isReachable()) return;
    beginRefreshing();
}

void PagedList::beginRefreshing() {
    // Without a header the request still goes out, because its action is then run directly.
    if (auto h = header()) h->beginRefreshing();
    else headerRefreshing();
}

void PagedList::headerRefreshing() {
    if (options_.pullChecksNetwork && !NetworkCheck::isReachable(options_.noNetworkMessage.c_str())) {
        // No request follows, so no answer would end the header; it has to be ended here.
        if (auto h = header()) h->endRefreshing();
        return;
    }
    if (hasQuery && !hasQuery()) {
        endRefreshing();
        return;
    }
    requestPage(1);
}

void PagedList::loadMoreData() {
    // Without loadedCount the list counts as empty, so a positive total leads to another request.
    std::size_t loaded = loadedCount ? loadedCount() : 0;
    if (static_cast<long long>(loaded) < total_) {
        if (removed_ == 0) {
            requestPage(currentPage_ + 1);
            return;
        }
        // Deletions shift the server's rows, so the page is worked out from the rows still shown.
        // With size 10, currentPage_ 3 and removed_ 4, next is 30 - 4 = 26: page 3 is asked again
        // and its first 6 rows are skipped. When removals reach the delivered count, next is 0 and
        // page 1 is loaded afresh.
        const std::size_t size = options_.pageSize ? options_.pageSize : kPageSize;
        const std::size_t delivered = currentPage_ * size;
        const std::size_t next = delivered > removed_ ? delivered - removed_ : 0;
        requestPage(next / size + 1, next % size);
        return;
    }
    if (options_.endAfterAnswer) {
        if (footer_) footer_->endRefreshing();
        return;
    }
    if (auto h = header()) h->endRefreshing();
    if (footer_) {
        footer_->endRefreshing();
        footer_->noticeNoMoreData();
    }
}

void PagedList::endRefreshing() {
    if (auto h = header()) h->endRefreshing();
    if (footer_) footer_->endRefreshing();
}

void PagedList::dropAnswerUnderWay() {
    if (!loading_) return;
    // Raising the serial makes the pending callbacks return early. They then no longer end the
    // header and footer, which is why that happens here.
    ++latest_;
    loading_ = false;
    endRefreshing();
}

void PagedList::recordsRemoved(std::size_t count) {
    // Adds up over several deletions until the next accepted answer resets it.
    removed_ += count;
    total_ = total_ > static_cast<long long>(count) ? total_ - static_cast<long long>(count) : 0;
}

void PagedList::requestPage(std::size_t page, std::size_t skip) {
    // Recorded before the network check, so the cover's button can repeat a page that was never
    // sent.
    askedPage_ = page;
    // The cover, where there is one, also leaves once the network is back.
    if (options_.checkNetwork && !(cover_ ? cover_->allows() : NetworkCheck::isOnline())) {
        // Nothing is sent and the page stays the last one asked for, so the next
        // scroll to the end asks for the same page again.
        if (footer_) footer_->endRefreshing();
        if (page > 1 && !options_.loadMoreOfflineMessage.empty()) MixUtil::showError(options_.loadMoreOfflineMessage);
        return;
    }
    // Clears the end mark loadMoreData may have set. With endAfterAnswer the mark is left for
    // answered to decide.
    if (!options_.endAfterAnswer && footer_) footer_->resetNoMoreData();
    if (willRequest) willRequest();
    // Must be saved before currentPage_ moves on, as failed restores it from here.
    pageBefore_ = currentPage_;
    currentPage_ = page;
    loading_ = true;
    unsigned long long serial = ++latest_;

    // Works on a copy, so the page keys do not leak into the options. Later writes win: "page"
    // replaces an extra key of that name, and a trailing key replaces both.
    hv::Json params = options_.extraParams.is_object() ? options_.extraParams : hv::Json::object();
    params["page"] = page;
    if (options_.pageSizeAsText) params[options_.sizeKey] = std::to_string(options_.pageSize);
    else params[options_.sizeKey] = options_.pageSize;
    if (options_.trailingParams.is_object())
        for (const auto& [key, value] : options_.trailingParams.items()) params[key] = value;
    ServerRequest request = options_.get ? ServerRequest::get(options_.path) : ServerRequest::post(options_.path);
    request.params(std::move(params));
    if (!options_.requestedWith) request.plain().withToken(true);
    if (!options_.busyText.empty()) request.busy(options_.busyText);
    if (adjustRequest) adjustRequest(request);
    request.send(this, [this, serial, page, skip](const hv::Json& answer) { answered(serial, page, answer, skip); })
        .orElse([this, serial, page](const hv::HttpError& error) { failed(serial, page, error); });
}

void PagedList::answered(unsigned long long serial, std::size_t page, const hv::Json& answer, std::size_t skip) {
    // Returns before touching loading_, which now belongs to a newer request or was already
    // cleared by dropAnswerUnderWay.
    if (serial != latest_) return;
    loading_ = false;
    // Without a key the answer is the list itself.
    const hv::Json* found = options_.rowsKey.empty() ? &answer : hv::jsonFind(answer, options_.rowsKey);
    hv::Json rows = found && found->is_array() ? *found : hv::Json::array();
    // Any answer lines the pages up with the server's again.
    removed_ = 0;
    if (skip > 0) {
        // A page asked again after deletions: its first rows are already shown (the
        // total is still read from the whole page).
        hv::Json unseen = rows;
        // The skip is capped at the rows received: skipping 6 of 4 leaves an empty array instead
        // of running past the end.
        unseen.erase(unseen.begin(), unseen.begin() + std::ptrdiff_t(std::min<std::size_t>(skip, unseen.size())));
        // Always an append, even for page 1: after one page of 10 with 4 removed, page 1 is asked
        // again with a skip of 6, and replacing would lose the rows shown.
        if (onRows) onRows(unseen, false);
    } else if (onRows) {
        onRows(rows, page == 1);
    }
    endRefreshing();
    if (countTotal) {
        total_ = countTotal(rows, page == 1);
    } else if (options_.total == Total::AnswerTotal) {
        total_ = hv::jsonInt(answer, options_.totalKey);
    } else {
        // An empty page sets the total to 0, so the next load-more sends nothing.
        total_ = rows.empty() ? 0 : hv::jsonInt(rows.front(), "totalCount");
    }
    setPageDesc();
    if (options_.endAfterAnswer && footer_) {
        // Read after onRows has run, so the screen's count can include the rows just delivered.
        std::size_t loaded = loadedCount ? loadedCount() : 0;
        if (static_cast<long long>(loaded) >= total_) footer_->noticeNoMoreData();
        else footer_->resetNoMoreData();
    }
    if (onAnswer) onAnswer(answer, page == 1);
    if (onLoaded) onLoaded();
}

void PagedList::failed(unsigned long long serial, std::size_t page, const hv::HttpError& error) {
    if (serial != latest_) return;
    loading_ = false;
    endRefreshing();
    // The page that failed was not loaded: the next scroll to the end asks for it again.
    if (page > 1) currentPage_ = pageBefore_;
    auto owner = owner_.lock();
    ErrorMessage::showError(error, options_.loginOnFailure, owner.get());
    if (onFailure) onFailure(page == 1);
}

void PagedList::setPageDesc() {
    if (!footer_) return;
    std::size_t page = options_.titlePage == TitlePage::LastLoaded ? currentPage_ : currentPage_ + 1;
    footer_->setTitle(pageTitle(total_, page, options_.pageSize), hv::RefreshState::Refreshing);
}

std::shared_ptr<hv::TableViewCell> PagedList::emptyRow(hv::TableView& table, const std::string& text) {
    auto cell = table.dequeueReusableCellWithIdentifier(kEmptyRowIdentifier);
    // Style and colour are set once, as a reused cell keeps them; the text is set on each call
    // because a reused cell may carry an older one.
    if (!cell) {
        cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kEmptyRowIdentifier);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        cell->textLabel()->setTextAlignment(hv::TextAlignment::Center);
        cell->textLabel()->setTextColor(hv::Color::gray());
    }
    cell->textLabel()->setText(text);
    return cell;
}
