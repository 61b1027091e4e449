/*
 * Loads records for a table and stands between that table and its screen, answering for the rows
 * itself and passing on the questions it has no answer to. Rows come from a paged list, from one
 * whole request or from the screen, and each change regroups them before the table is told,
 * because the section and row counts are read from the groups. A serial number, raised by each
 * whole request and by rows the screen hands over, decides whether a whole answer is still wanted.
 * The table, the screen and the next source and delegate are held weakly, so each use locks them
 * first and copes with their being gone.
 */
#include "ui/lists/ListModel.h"

#include <algorithm>

#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableViewController.h"
#include "ui/placeholders/NoDataCell.h"
#include "ui/placeholders/OfflineCover.h"

ListModel::ListModel(hv::TableViewController& screen, Options options)
    : ListModel(screenHost(screen), std::move(options)) {}

// The screen must already be owned by a shared_ptr, since shared_from_this has nothing to share
// before that. It serves as owner, data source and delegate, all kept as weak references.
ListModel::Host ListModel::screenHost(hv::TableViewController& screen) {
    auto held = std::static_pointer_cast<hv::TableViewController>(screen.shared_from_this());
    return hostOf(screen.tableView(), held, held);
}

// Builds a chain: whoever answers the table at this moment becomes the next in line. With list A
// bound to section 0 and then list B to section 1, B passes on to A and A to the screen. The links
// are weak, so an earlier list must be kept alive elsewhere, and each list has to be bound before
// the next host is made.
ListModel::Host ListModel::sectionHost(hv::TableViewController& screen, std::size_t section) {
    Host host = screenHost(screen);
    auto table = screen.tableView();
    if (auto before = table->dataSource()) host.dataSource = before;
    if (auto before = table->delegate()) host.delegate = before;
    host.section = section;
    return host;
}

ListModel::ListModel(Host host, Options options) : options_(std::move(options)), host_(std::move(host)) {
    // The strong reference is given up here, so the list does not keep its table alive.
    table_ = host_.table;
    host_.table.reset();
}

// Defined here because the header only declares OfflineCover, and unique_ptr needs the complete
// type to delete it.
ListModel::~ListModel() = default;

void ListModel::standAsSource(hv::TableView& table) {
    auto self = shared_from_this();
    table.setDataSource(self);
    table.setDelegate(self);
}

void ListModel::bind() {
    auto table = table_.lock();
    if (!table) return;
    auto self = shared_from_this();
    standAsSource(*table);
    // A handed list is the table's source by now but gets no paging, pull-down or cover, as it
    // sends nothing itself.
    if (options_.handed) return;
    if (options_.paged) {
        PagedList::Options paging = options_.paging;
        paging.path = options_.path;
        paging.rowsKey = options_.rowsKey;
        paged_ = std::make_shared<PagedList>(std::move(paging), host_.owner);
        // The model lives as long as its screen, and the paged list no longer.
        paged_->onRows = [this](const hv::Json& rows, bool firstPage) {
            // Must be counted before mapRows changes the rows. The three values wait in fields
            // because the table is told later, in onLoaded.
            before_ = count();
            replaced_ = firstPage;
            added_ = mapRows(rows, firstPage);
        };
        paged_->loadedCount = [this] { return count(); };
        paged_->onLoaded = [this] { showChange(replaced_, before_, added_); };
        // Parameters and path are read again for each request, so a later page also follows a
        // changed login or period.
        paged_->willRequest = [this] {
            if (params) paged_->setExtraParams(params());
            if (path) paged_->setPath(path());
            if (willRequest) willRequest();
        };
        paged_->setupRefresh(table);
        return;
    }
    // The header and cover callbacks hold the list weakly, so a pull or tap after the list is gone
    // does nothing.
    std::weak_ptr<ListModel> weak = self;
    if (options_.pullToRefresh)
        PagedList::attachHeader(table, [weak] {
            if (auto list = weak.lock()) list->loadWhole();
        });
    if (options_.coversOffline)
        cover_ = std::make_unique<OfflineCover>(table, [weak] {
            if (auto list = weak.lock()) list->refresh();
        });
}

// Does nothing when there is no header or it is not refreshing, so it can be called after any
// request, whether or not a pull started it.
void ListModel::endRefreshing() {
    auto table = table_.lock();
    auto header = table ? hv::RefreshHeader::of(*table) : nullptr;
    if (header && header->isRefreshing()) header->endRefreshing();
}

// ---- loading ----

void ListModel::refresh() {
    // With paging the pull-down is started and leads to the request; otherwise the whole list is
    // asked for directly.
    if (paged_) paged_->beginRefreshing();
    else loadWhole();
}

void ListModel::appear() {
    if (paged_) paged_->appear();
    else loadWhole();
}

void ListModel::loadMore() {
    if (paged_) paged_->loadMoreData();
}

// Rows go first and the table is told after. The ids in chosen_ stay, and the serial of a whole
// request is not raised here; loadWhole has already raised it when it calls this.
void ListModel::clear() {
    if (paged_) paged_->dropAnswerUnderWay();
    dropRows();
    showChange(true, 0, 0);
}

void ListModel::show(const hv::Json& answer) {
    // A request of the list's own still under way is overtaken by what the screen shows.
    ++latest_;
    // With an empty rowsKey the answer itself is the array. Anything that is not an array, or a
    // missing key, counts as no rows and empties the list.
    const hv::Json* found = options_.rowsKey.empty() ? &answer : hv::jsonFind(answer, options_.rowsKey);
    take(found && found->is_array() ? *found : hv::Json::array(), true);
}

void ListModel::takeTable() {
    if (auto table = table_.lock()) {
        standAsSource(*table);
        table->reloadData();
    }
}

// Looks at the data source alone: when another list has taken the table, that list's pointer is
// found here. Updates of single rows depend on this, since their positions would mean nothing to
// the other list.
bool ListModel::holdsTable() const {
    auto table = table_.lock();
    return table && table->dataSource().get() == static_cast<const hv::TableViewDataSource*>(this);
}

// A row without an id, or a position that is no record, is passed over, and an id already chosen
// keeps its place in the order.
void ListModel::choose(hv::IndexPath path) {
    auto index = indexAt(path);
    auto id = index ? idAt(*index) : std::nullopt;
    if (id && std::find(chosen_.begin(), chosen_.end(), *id) == chosen_.end()) chosen_.push_back(*id);
}

void ListModel::unchoose(hv::IndexPath path) {
    auto index = indexAt(path);
    if (auto id = index ? idAt(*index) : std::nullopt) std::erase(chosen_, *id);
}

// Positions are collected in rising order while the rows are intact. The ids also leave chosen_
// when no row has them, but in that case the table and `changed` are left alone.
std::size_t ListModel::removeIds(const std::vector<long long>& ids) {
    std::vector<std::size_t> gone;
    for (std::size_t i = 0; i < count(); ++i)
        if (auto id = idAt(i); id && std::find(ids.begin(), ids.end(), *id) != ids.end()) gone.push_back(i);
    // Erased from the back so that the remaining positions stay right: for 1 and 3, row 3 goes
    // first and row 1 has not moved.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) eraseAt(*it);
    for (long long id : ids) std::erase(chosen_, id);
    if (gone.empty()) return 0;
    if (paged_) paged_->recordsRemoved(gone.size());
    regroup();
    auto table = holdsTable() ? table_.lock() : nullptr;
    if (table && sectioned()) {
        table->reloadData();
    } else if (table) {
        std::vector<hv::IndexPath> paths;
        // These are the positions from before the removal, all within one table update.
        for (std::size_t index : gone) paths.push_back(hv::IndexPath{ownSection(), index});
        table->beginUpdates();
        table->deleteRowsAtIndexPaths(paths);
        // The empty row has to join the same update so the counts agree: two rows deleted and one
        // inserted leaves 1, which is what numberOfRowsInSection now answers.
        if (empty() && !options_.emptyText.empty()) table->insertRowsAtIndexPaths({hv::IndexPath{ownSection(), 0}});
        table->endUpdates();
    }
    if (changed) changed();
    return gone.size();
}

void ListModel::rowsReplaced() {
    // A whole answer still under way would overwrite the rows the screen just set; raising the
    // serial makes wholeArrived drop it.
    ++latest_;
    showChange(true, 0, count());
}

// Sends the one request for the whole list, or nothing when the screen is gone or the list is
// paged. The outcome goes to wholeArrived or wholeFailed along with the serial and the text of
// what was asked.
void ListModel::loadWhole() {
    auto screen = host_.owner.lock();
    if (!screen || paged_) return;
    if (willRequest) willRequest();
    hv::Json values = params ? params() : hv::Json::object();
    std::string where = path ? path() : options_.path;
    // Path and parameters together identify the question, so two requests are the same when these
    // texts match. It is built before the parameters are moved into the request below.
    std::string asked = where + " " + values.dump();
    ServerRequest request = options_.get ? ServerRequest::get(where) : ServerRequest::post(where);
    if (options_.get) {
        // Strings go into the query as they are, since dump would put quotes around them; other
        // values use their JSON text, so 5 becomes "5".
        for (auto& [key, value] : values.items())
            request.query(key, value.is_string() ? value.get<std::string>() : value.dump());
    } else if (!values.empty()) {
        request.params(std::move(values));
    }
    if (!options_.busyText.empty()) request.busy(options_.busyText);
    unsigned long long serial = ++latest_;
    std::weak_ptr<ListModel> weak = weak_from_this();
    // Sent for the screen, so that its busy overlay and failure handling are the ones
    // its other requests use.
    if (cover_) request.needsNetwork(*cover_);
    else if (options_.offlineMessage) request.needsNetwork();
    // The pull-down ends before the serial is checked, so an overtaken answer still stops the
    // spinner although its rows are dropped.
    auto reply = request.loginOnExpiry().send(screen.get(), [weak, serial, asked](const hv::Json& answer) {
        if (auto list = weak.lock()) {
            list->endRefreshing();
            list->wholeArrived(serial, asked, answer);
        }
    });
    // The handler for dropsOtherRows below also ends the pull-down and shows the error, so this
    // one is left out then and the user sees the message once.
    if (options_.pullToRefresh && !options_.dropsOtherRows) {
        reply.orElse([weak, shown = screen.get()](const hv::HttpError& error) {
            if (auto list = weak.lock()) list->endRefreshing();
            ErrorMessage::showError(error, true, shown);
        });
    }
    // Nothing went out, so the pull-down is ended here instead of waiting for an answer.
    if (!reply.sent()) endRefreshing();
    if (options_.dropsOtherRows) {
        // The failure side runs only while the screen lives.
        reply.orElse([weak, serial, asked, shown = screen.get()](const hv::HttpError& error) {
            if (auto list = weak.lock()) {
                list->endRefreshing();
                list->wholeFailed(serial, asked, error);
            }
            ErrorMessage::showError(error, true, shown);
        });
    }
    if (reply.sent()) {
        // Recorded only for requests that went out, so an offline attempt can be compared with the
        // last one really sent.
        lastAsked_ = asked;
    } else if (options_.dropsOtherRows) {
        if (asked == lastAsked_) {
            // For example, request 5 is under way and the offline repeat raised the serial to 6;
            // going back to 5 lets answer 5 be accepted.
            --latest_;  // asked again offline: the answer under way is still the one wanted
        } else {
            // Asked offline for something else: the rows shown, and any answer under
            // way, are of the other (its serial is overtaken).
            shownFor_.clear();
            clear();
        }
    }
}

void ListModel::wholeFailed(unsigned long long serial, const std::string& asked, const hv::HttpError&) {
    // A failed reload of what is already shown keeps its rows. If the rows are of one period and
    // the request for another fails, they are cleared so they do not stand under the wrong one.
    if (serial != latest_ || asked == shownFor_) return;
    shownFor_.clear();
    clear();
}

void ListModel::wholeArrived(unsigned long long serial, const std::string& asked, const hv::Json& answer) {
    // With requests 3 and 4 both sent, answer 3 is ignored whenever it comes, so a slow early
    // answer cannot replace a later one.
    if (serial != latest_) return;
    shownFor_ = asked;
    const hv::Json* found = options_.rowsKey.empty() ? &answer : hv::jsonFind(answer, options_.rowsKey);
    take(found && found->is_array() ? *found : hv::Json::array(), true);
}

void ListModel::take(const hv::Json& rows, bool firstPage) {
    // Counted before mapping, as showChange needs to know whether the table was showing records or
    // nothing.
    std::size_t before = count();
    std::size_t added = mapRows(rows, firstPage);
    showChange(firstPage, before, added);
}

void ListModel::showChange(bool replaced, std::size_t before, std::size_t added) {
    // The table asks for sections and rows as it updates, so the groups must fit the new rows
    // first.
    regroup();
    if (auto table = table_.lock()) {
        // An empty list may be showing its empty row, which appending would leave in place, so the
        // first rows reload the table. A later page that brings nothing leaves the table
        // untouched.
        if (replaced || before == 0 || sectioned()) {
            table->reloadData();
        } else if (added > 0) {
            // Only the new page's rows are measured: per-page cost stays the same
            // however long the list has grown.
            table->appendRows(ownSection(), added);
        }
    }
    if (changed) changed();
}

void ListModel::rowChanged(std::size_t index) {
    auto table = holdsTable() ? table_.lock() : nullptr;
    if (table) {
        if (sectioned()) table->reloadData();
        else table->reloadRowsAtIndexPaths({pathOf(index)});
    }
    if (changed) changed();
}

// Called once the record is already gone, so `index` is its former position and count() no longer
// includes it.
void ListModel::rowRemoved(std::size_t index) {
    if (paged_) paged_->recordsRemoved(1);
    regroup();
    // A list whose turn at a shared table has passed reloads it when it takes it again.
    auto table = holdsTable() ? table_.lock() : nullptr;
    if (table) {
        if (sectioned()) table->reloadData();
        else if (empty() && !options_.emptyText.empty()) table->reloadRowsAtIndexPaths({hv::IndexPath{ownSection(), 0}});
        else table->deleteRowsAtIndexPaths({hv::IndexPath{ownSection(), index}});
    }
    if (changed) changed();
}

// ---- positions ----

void ListModel::regroup() {
    // Rebuilds the section starts from the current rows; they go stale with any change of rows.
    // Without known keys, rows keyed A, A, B give the starts 0 and 2.
    groupStarts_.clear();
    groupedCount_ = count();
    if (!grouped()) return;
    if (!options_.groupKeys.empty()) {
        // The groups known in advance, each with the run of rows of its key (none: empty).
        std::size_t i = 0;
        // Keys A, B, C with rows A, A, C give the starts 0, 2, 2 and a groupedCount_ of 3: B is a
        // section from 2 to 2, without rows. This relies on the rows following the order of the
        // keys.
        for (const auto& key : options_.groupKeys) {
            groupStarts_.push_back(i);
            while (i < count() && keyAt(i) == key) ++i;
        }
        groupedCount_ = i;
        return;
    }
    // Consecutive rows with one key make a section: the answers come ordered by it.
    for (std::size_t i = 0; i < count(); ++i)
        if (i == 0 || keyAt(i) != keyAt(i - 1)) groupStarts_.push_back(i);
}

// The end is exclusive: a group runs up to the next group's start, and the last one up to
// groupedCount_.
std::size_t ListModel::groupEnd(std::size_t group) const {
    return group + 1 < groupStarts_.size() ? groupStarts_[group + 1] : groupedCount_;
}

std::size_t ListModel::sectionCount() const {
    if (options_.layout == Layout::Rows) return 1;
    // Nothing to show and no empty row: no section (nor its header).
    if (empty()) return options_.emptyText.empty() ? 0 : 1;
    return grouped() ? groupStarts_.size() : count();
}

// Gives none for another list's section, for the empty row and for positions past the end, and
// callers rely on that to tell records from the rest. With the starts 0 and 2, section 1 row 1 is
// record 3.
std::optional<std::size_t> ListModel::indexAt(hv::IndexPath path) const {
    if (!owns(path.section)) return std::nullopt;
    if (grouped()) {
        if (path.section >= groupStarts_.size()) return std::nullopt;
        std::size_t index = groupStarts_[path.section] + path.row;
        if (index >= groupEnd(path.section)) return std::nullopt;
        return index;
    }
    std::size_t index = sectioned() ? path.section : path.row;
    // With a section per record, the section number is the record index and row 0 is its one row.
    if (sectioned() && path.row != 0) return std::nullopt;
    if (index >= count()) return std::nullopt;
    return index;
}

hv::IndexPath ListModel::pathOf(std::size_t index) const {
    if (grouped()) {
        // Finds the first start beyond the index and steps back one. With the starts 0, 2, 5,
        // record 3 gives section 1 row 1. Where empty groups share a start, as in 0, 2, 2, record
        // 2 lands in the last of them, which is the one holding it.
        auto after = std::upper_bound(groupStarts_.begin(), groupStarts_.end(), index);
        std::size_t section = after == groupStarts_.begin() ? 0 : std::size_t(after - groupStarts_.begin()) - 1;
        return hv::IndexPath{section, groupStarts_.empty() ? index : index - groupStarts_[section]};
    }
    return sectioned() ? hv::IndexPath{index, 0} : hv::IndexPath{ownSection(), index};
}

hv::TableViewCellPtr ListModel::emptyCell(hv::TableView& table) const {
    hv::TableViewCellPtr row;
    if (options_.emptyRow == EmptyRow::Centered) {
        row = PagedList::emptyRow(table, options_.emptyText);
    } else {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        if (!cell) cell = NoDataCell::fromNib();  // the nib registry lacks it (logged): the same cell
        cell->noDataStrLabel()->setText(options_.emptyText);
        row = cell;
    }
    // The empty row opens nothing, so it takes no taps (and is not offered as one).
    if (row) row->setUserInteractionEnabled(false);
    return row;
}

// ---- data source and delegate: the rows are the model's, the rest the screen's ----

std::size_t ListModel::numberOfSectionsInTableView(hv::TableView& table) {
    if (!host_.section) return sectionCount();
    auto s = source();
    // Without a source to ask, there must be at least enough sections to reach the list's own: for
    // section 2 that is 3.
    return s ? s->numberOfSectionsInTableView(table) : *host_.section + 1;
}

std::size_t ListModel::numberOfRowsInSection(hv::TableView& table, std::size_t section) {
    if (!owns(section)) {
        auto s = source();
        return s ? s->numberOfRowsInSection(table, section) : 0;
    }
    // An empty grouped list skips this and is answered below, since its one section is then the
    // empty row's, whatever groups are known.
    if (grouped() && !empty()) {
        if (section >= groupStarts_.size()) return 0;
        return groupEnd(section) - groupStarts_[section];
    }
    if (empty()) return options_.emptyText.empty() ? 0 : 1;
    if (sectioned()) return 1;
    return count();
}

// The empty row comes first, then the list's own cell. A null from cellAt, or another section's
// row, goes on to the source, which gets the table's path and not the record index.
hv::TableViewCellPtr ListModel::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (isEmptyRow(path)) return emptyCell(table);
    if (auto index = indexAt(path))
        if (auto cell = cellAt(table, *index)) return cell;
    auto s = source();
    return s ? s->cellForRowAtIndexPath(table, path) : nullptr;
}

std::string ListModel::titleForHeaderInSection(hv::TableView& table, std::size_t section) {
    if (sectioned() && !empty()) {
        auto first = indexAt(hv::IndexPath{section, 0});
        // A known group without rows has no first record to take a title from, so its header text
        // is empty.
        if (!first) return {};
        if (auto title = titleAt(*first)) return *title;
    }
    auto s = source();
    return s ? s->titleForHeaderInSection(table, section) : std::string();
}

std::string ListModel::titleForFooterInSection(hv::TableView& table, std::size_t section) {
    auto s = source();
    return s ? s->titleForFooterInSection(table, section) : std::string();
}

bool ListModel::canEditRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (owns(path.section) && !indexAt(path)) return false;  // the empty row stays
    auto s = source();
    return s && s->canEditRowAtIndexPath(table, path);
}

void ListModel::commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style, hv::IndexPath path) {
    // The same guard as in canEditRowAtIndexPath: an edit at a position without a record does not
    // reach the source, which would look for a record there.
    if (owns(path.section) && !indexAt(path)) return;
    if (auto s = source()) s->commitEditingStyle(table, style, path);
}

// The list's own height wins; otherwise the delegate is asked, and without one the answer is none.
std::optional<double> ListModel::heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (isEmptyRow(path)) {
        if (options_.emptyRowHeight) return options_.emptyRowHeight;
    } else if (auto index = indexAt(path)) {
        if (auto height = heightAt(*index)) return height;
    }
    auto s = forward();
    return s ? s->heightForRowAtIndexPath(table, path) : std::nullopt;
}

// From here on, what the list has no answer for goes to the delegate, with none or null when it is
// gone.
std::optional<double> ListModel::heightForHeaderInSection(hv::TableView& table, std::size_t section) {
    auto s = forward();
    return s ? s->heightForHeaderInSection(table, section) : std::nullopt;
}

std::optional<double> ListModel::heightForFooterInSection(hv::TableView& table, std::size_t section) {
    auto s = forward();
    return s ? s->heightForFooterInSection(table, section) : std::nullopt;
}

hv::ViewPtr ListModel::viewForHeaderInSection(hv::TableView& table, std::size_t section) {
    auto s = forward();
    return s ? s->viewForHeaderInSection(table, section) : nullptr;
}

hv::ViewPtr ListModel::viewForFooterInSection(hv::TableView& table, std::size_t section) {
    auto s = forward();
    return s ? s->viewForFooterInSection(table, section) : nullptr;
}

void ListModel::willDisplayCell(hv::TableView& table, hv::TableViewCell& cell, hv::IndexPath path) {
    if (auto s = forward()) s->willDisplayCell(table, cell, path);
}

// A tap goes to the list's own handler first, and the delegate hears of it only if that declines.
// In multiple selection the handler is skipped, but the delegate is still told after the id is
// chosen. Taps in other sections have no record here and pass straight on.
void ListModel::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto index = indexAt(path);
    if (!index && owns(path.section)) return;  // the empty row opens nothing
    if (table.isEditing() && table.allowsMultipleSelectionDuringEditing()) {
        // Choosing rows to act on together: the tap opens nothing.
        choose(path);
    } else if (index && selectAt(*index)) {
        return;
    }
    if (auto s = forward()) s->didSelectRowAtIndexPath(table, path);
}

void ListModel::didDeselectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Mirrors the choosing above under the same condition, so an untap outside multiple selection
    // leaves chosen_ as it is.
    if (table.isEditing() && table.allowsMultipleSelectionDuringEditing()) unchoose(path);
    if (auto s = forward()) s->didDeselectRowAtIndexPath(table, path);
}

hv::TableViewCellEditingStyle ListModel::editingStyleForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto s = forward();
    // A row that may be edited offers deletion unless the delegate names another style.
    return s ? s->editingStyleForRowAtIndexPath(table, path) : hv::TableViewCellEditingStyle::Delete;
}

std::string ListModel::titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto s = forward();
    return s ? s->titleForDeleteConfirmationButtonForRowAtIndexPath(table, path) : "Delete";
}

void ListModel::accessoryButtonTappedForRowWithIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (auto s = forward()) s->accessoryButtonTappedForRowWithIndexPath(table, path);
}

// The list is the table's delegate, so scroll events arrive here and have to be handed on for the
// screen to hear of them.
void ListModel::scrollViewDidScroll(hv::ScrollView& view) {
    if (auto s = forward()) s->scrollViewDidScroll(view);
}

void ListModel::scrollViewWillBeginDragging(hv::ScrollView& view) {
    if (auto s = forward()) s->scrollViewWillBeginDragging(view);
}

void ListModel::scrollViewDidEndDragging(hv::ScrollView& view, bool willDecelerate) {
    if (auto s = forward()) s->scrollViewDidEndDragging(view, willDecelerate);
}

void ListModel::scrollViewDidEndDecelerating(hv::ScrollView& view) {
    if (auto s = forward()) s->scrollViewDidEndDecelerating(view);
}

void ListModel::scrollViewDidEndScrollingAnimation(hv::ScrollView& view) {
    if (auto s = forward()) s->scrollViewDidEndScrollingAnimation(view);
}
