#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/TableView.h"
#include "ui/lists/PagedList.h"

namespace hv {
struct HttpError;
class TableViewController;
class ViewController;
}
class OfflineCover;

// What every record list does, whatever its rows: it loads them (ten a page with the
// paged list, or whole in one answer), stands as its table's data source and
// delegate, answers the row count with the empty row while there is nothing, and
// tells the table of each change: a first page or a whole answer reloads it, a later
// page appends only its own rows. An answer overtaken by a newer request is dropped.
//
// What a list does not say itself (a header view, a swipe to delete, heights of its
// own) goes on to its screen's overrides, so a screen states only what is its own.
// A list may also stand in a table that is not a screen's (a pane of a screen); what
// it does not say then goes to the pane's own source and delegate, if it names them.
// `RecordList<Record, Row>` holds the rows.
class ListModel : public std::enable_shared_from_this<ListModel>,
                  public hv::TableViewDataSource,
                  public hv::TableViewDelegate {
public:
    // How a list reads while it has no rows.
    enum class EmptyRow {
        Placeholder,  // the "NoDataCell" placeholder with the empty text
        Centered,     // a plain row with the text centred in grey
    };
    enum class Layout {
        Rows,              // one section, a row per record
        SectionPerRecord,  // a section per record (under its title), one row each
        Grouped,           // a section per run of rows sharing a key (a day), under the title of its first
    };

    struct Options {
        std::string path;
        std::string rowsKey;    // empty: the answer is the list itself
        std::string emptyText;  // empty: no empty row
        EmptyRow emptyRow = EmptyRow::Placeholder;
        std::optional<double> emptyRowHeight;
        Layout layout = Layout::Rows;

        // Ten a page with a pull-down and a load-more footer; else one answer holds it all.
        bool paged = false;
        PagedList::Options paging;  // a paged list's requests (path and rows key set from above)

        // A list in one answer: GET with the parameters in the query, else POST JSON,
        // under the busy overlay with `busyText`, and without network the offline
        // cover over the screen (its button loads again).
        bool get = false;
        std::string busyText;
        // Off: no cover; the request goes out and a failure shows as any other.
        bool coversOffline = true;
        // A list in one answer under the paged lists' pull-down: pulling asks again.
        bool pullToRefresh = false;

        // The screen hands the rows over (`show`, `setRows`) from a request it shares with
        // other parts of it (a period bar, a calendar, totals): the list asks nothing
        // itself and keeps no offline cover.
        bool handed = false;

        // A grouped list's groups known in advance (the days around one day), in order:
        // each is a section even without rows. The rows come in the keys' order.
        std::vector<std::string> groupKeys;

        // A list in one answer without a cover that still needs the network: offline
        // nothing goes out and the user is told (a pane too small for the cover).
        bool offlineMessage = false;
        // The rows belong to what was asked (a period): a request for something else that
        // fails, or cannot go out, leaves no rows of the other under it.
        bool dropsOtherRows = false;
    };

    // Where a list lives when its table is not its screen's own table (a view inside a
    // page view, a screen with a table beside other views): the table, the screen its
    // requests go out for (failures are shown for it), and what answers the table's
    // other questions (header views, heights, swipes; empty: the table's defaults).
    struct Host {
        std::shared_ptr<hv::TableView> table;
        std::weak_ptr<hv::ViewController> owner;
        std::weak_ptr<hv::TableViewDataSource> dataSource;
        std::weak_ptr<hv::TableViewDelegate> delegate;
        // The one section of the table the list fills (with its empty row); the table's
        // other sections and their count are the data source's.
        std::optional<std::size_t> section;
    };
    // A host whose data source and delegate are one object (`forward` may be null).
    template <class Forward>
    static Host hostOf(std::shared_ptr<hv::TableView> table, std::weak_ptr<hv::ViewController> owner,
                       const std::shared_ptr<Forward>& forward) {
        return Host{std::move(table), std::move(owner), forward, forward};
    }

    ~ListModel() override;

    // Loads from the start: a pull-down (paged), or the one request.
    void refresh();
    // The screen came into view: a paged list refreshes when there is network, else
    // says so; a list in one answer loads.
    void appear();
    // The next page (paged lists), as the user's scroll to the end does.
    void loadMore();
    // Drops every row (the empty row shows) and the answer of a page still under way.
    void clear();
    // What the empty row says from the next change on (empty: no empty row), for a list
    // whose emptiness means different things (before and after a search).
    void setEmptyText(std::string text) { options_.emptyText = std::move(text); }
    // An answer the screen asked for itself: its rows (under `rowsKey`) replace the list's.
    void show(const hv::Json& answer);
    // Stands as its table's source and delegate again and reloads it: lists that take
    // turns at one table (one per segment of a bar) take it when their segment shows.
    // A list that does not hold its table changes its rows without touching the table.
    void takeTable();
    bool holdsTable() const;

    // Rows chosen in a table's multi-select editing, by record id (`RecordList::id`) in
    // the order chosen: a tap while editing chooses, an untap lets go. Ids, not row
    // positions, so a removal or a refresh under way cannot shift what was chosen.
    const std::vector<long long>& chosen() const { return chosen_; }
    bool allChosen() const { return !empty() && chosen_.size() == count(); }
    void choose(hv::IndexPath path);
    void unchoose(hv::IndexPath path);
    void chooseNone() { chosen_.clear(); }
    // Takes the rows with these ids out in one update of the table (with the empty row
    // in the same update when none is left); gives how many went.
    std::size_t removeIds(const std::vector<long long>& ids);

    // Parameters sent with every request, read fresh each time (a login may change).
    std::function<hv::Json()> params;
    // The request's path where it changes with what is asked (a month or a year) or
    // with the login state, read at each request (each page of a paged list); else
    // `Options::path`.
    std::function<std::string()> path;
    // Before each request (a screen that sets its title there).
    std::function<void()> willRequest;
    // After the rows changed and the table was told.
    std::function<void()> changed;

    bool empty() const { return count() == 0; }
    virtual std::size_t count() const = 0;
    // The number of sections the rows take (the empty row's one when there are none).
    std::size_t sectionCount() const;
    // The record index of a table position; none for the empty row.
    std::optional<std::size_t> indexAt(hv::IndexPath path) const;
    // The table position of record `index`.
    hv::IndexPath pathOf(std::size_t index) const;
    // The id of record `index` (none without an `id` hook, or past the end).
    virtual std::optional<long long> idAt(std::size_t index) const = 0;

    // The paged list's pull-down and footer (paged lists only).
    PagedList& paging() { return *paged_; }
    // The offline cover of a list in one answer (null for paged lists and lists without one).
    OfflineCover* offlineCover() const { return cover_.get(); }
    std::shared_ptr<hv::TableView> table() const { return table_.lock(); }

    // What an answer's rows do to the list: page 1 (or a whole answer) replaces, a
    // later page appends. Reached through the requests; public for benchmarks.
    void take(const hv::Json& rows, bool firstPage);

    // ---- the table's data source and delegate ----
    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::string titleForHeaderInSection(hv::TableView& table, std::size_t section) override;
    std::string titleForFooterInSection(hv::TableView& table, std::size_t section) override;
    bool canEditRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView& table, std::size_t section) override;
    std::optional<double> heightForFooterInSection(hv::TableView& table, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;
    hv::ViewPtr viewForFooterInSection(hv::TableView& table, std::size_t section) override;
    void willDisplayCell(hv::TableView& table, hv::TableViewCell& cell, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didDeselectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    hv::TableViewCellEditingStyle editingStyleForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void accessoryButtonTappedForRowWithIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void scrollViewDidScroll(hv::ScrollView& view) override;
    void scrollViewWillBeginDragging(hv::ScrollView& view) override;
    void scrollViewDidEndDragging(hv::ScrollView& view, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(hv::ScrollView& view) override;
    void scrollViewDidEndScrollingAnimation(hv::ScrollView& view) override;

protected:
    ListModel(hv::TableViewController& screen, Options options);
    ListModel(Host host, Options options);
    // Takes over the host's table (after construction: it needs `shared_from_this`).
    void bind();

    // Maps an answer's rows: replaces the rows, or appends; gives how many came.
    virtual std::size_t mapRows(const hv::Json& rows, bool replace) = 0;
    virtual void dropRows() = 0;
    // The row's own cell, height and section title; null / none: the screen's.
    virtual hv::TableViewCellPtr cellAt(hv::TableView& table, std::size_t index) = 0;
    virtual std::optional<double> heightAt(std::size_t index) = 0;
    virtual std::optional<std::string> titleAt(std::size_t index) = 0;
    // The key rows of one section share (grouped lists).
    virtual std::string keyAt(std::size_t index) const = 0;
    // A tap on record `index`; false: the screen's own override takes it.
    virtual bool selectAt(std::size_t index) = 0;
    virtual void eraseAt(std::size_t index) = 0;

    // After record `index` left the rows: the table follows.
    void rowRemoved(std::size_t index);
    // After record `index` changed in place: its row alone is drawn again.
    void rowChanged(std::size_t index);
    std::shared_ptr<hv::TableViewDataSource> source() const { return host_.dataSource.lock(); }
    std::shared_ptr<hv::TableViewDelegate> forward() const { return host_.delegate.lock(); }
    // After the screen replaced every row: the table follows.
    void rowsReplaced();
    // A section of the screen's table: the rest goes on to whoever answered the table
    // until now (the screen, or a list placed in another section before).
    static Host sectionHost(hv::TableViewController& screen, std::size_t section);

private:
    static Host screenHost(hv::TableViewController& screen);
    void standAsSource(hv::TableView& table);
    void loadWhole();
    void wholeArrived(unsigned long long serial, const std::string& asked, const hv::Json& answer);
    void wholeFailed(unsigned long long serial, const std::string& asked, const hv::HttpError& error);
    // Ends the pull-down's refreshing, where the list has one.
    void endRefreshing();
    void showChange(bool replaced, std::size_t before, std::size_t added);
    // Every layout but one section of rows reloads its table on each change.
    bool sectioned() const { return options_.layout != Layout::Rows; }
    bool grouped() const { return options_.layout == Layout::Grouped; }
    void regroup();
    // Whether a section is the list's (every section, unless it fills one of a shared table).
    bool owns(std::size_t section) const { return !host_.section || *host_.section == section; }
    std::size_t ownSection() const { return host_.section.value_or(0); }
    std::size_t groupEnd(std::size_t group) const;
    bool isEmptyRow(hv::IndexPath path) const {
        return empty() && !options_.emptyText.empty() && owns(path.section) && path.row == 0;
    }
    hv::TableViewCellPtr emptyCell(hv::TableView& table) const;

    Options options_;
    Host host_;  // its table is held weakly, in `table_`
    std::weak_ptr<hv::TableView> table_;
    // The first row of each section of a grouped list.
    std::vector<std::size_t> groupStarts_;
    std::size_t groupedCount_ = 0;  // the rows the groups hold (rows of unknown keys are not shown)
    std::shared_ptr<PagedList> paged_;
    std::unique_ptr<OfflineCover> cover_;
    unsigned long long latest_ = 0;  // serial of the latest whole-list request
    // What the latest request sent and the rows shown were asked for (path and
    // parameters), for `dropsOtherRows`.
    std::string lastAsked_, shownFor_;
    // Set by `take` for the table update that follows it.
    bool replaced_ = false;
    std::size_t before_ = 0, added_ = 0;
    std::vector<long long> chosen_;
};
