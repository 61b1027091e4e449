/*
 * Lays out section headers, rows and footers in one vertical column and hands the cell store just
 * the rows in view. A reload asks the data source and delegate for counts, titles and heights and
 * keeps them in `sections_`; computeOffsets turns heights into tops, placeSectionViews positions
 * the section views, and updateVisibleCells brings the cells into line. Geometry queries read
 * these stored numbers, so the order is measure, offsets, then views and cells. Row updates expect
 * the data source to hold the new rows already; if the counts disagree, everything is reloaded.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/ui/NibRegistry.h"

namespace hv {

TableView::TableView(Rect frame, Style style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == Style::Plain ? 22 : 35),
      sectionFooterHeight_(style == Style::Plain ? 22 : 10) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == Style::Plain ? Color::white() : Color::rgb(239, 239, 244));
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
    delegate_ = d;
    // The same object also receives the scroll callbacks. Going through lock() means that an
    // expired delegate leaves the scroll view with none.
    setScrollDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

// ---- Cells and reuse ----

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    cells_.registerFactory(identifier, std::move(factory));
}

void TableView::registerNib(const std::string& nibName, const std::string& identifier) {
    cells_.registerFactory(identifier, [nibName] {
        // Gives null when the nib's root is not a TableViewCell.
        return std::dynamic_pointer_cast<TableViewCell>(NibRegistry::instantiate(nibName));
    });
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return cells_.dequeue(identifier);
}

// Never gives null, whatever the data source does, so the result can be used unchecked.
TableViewCellPtr TableView::makeCell(IndexPath path) {
    auto ds = dataSource();
    TableViewCellPtr cell = ds ? ds->cellForRowAtIndexPath(*this, path) : nullptr;
    if (!cell) {
        // The platform would stop here; an empty row keeps the screen usable.
        std::ostringstream msg;
        msg << "UITableView dataSource returned no cell for section " << path.section << " row " << path.row;
        HV_LOG(msg.str());
        cell = std::make_shared<TableViewCell>();
    }
    return cell;
}

// ---- Geometry ----

TableView::SectionInfo TableView::measureSection(std::size_t s, std::size_t rows) {
    SectionInfo info;
    auto ds = dataSource();
    auto d = delegate();
    // Each row starts with the table's own height; a delegate that answers nullopt for a row
    // leaves it so.
    info.rowHeights.resize(rows, rowHeight_);
    if (d)
        for (std::size_t r = 0; r < rows; ++r)
            if (auto h = d->heightForRowAtIndexPath(*this, {s, r})) info.rowHeights[r] = *h;
    if (ds) {
        info.headerTitle = ds->titleForHeaderInSection(*this, s);
        info.footerTitle = ds->titleForFooterInSection(*this, s);
    }
    if (d) {
        info.headerView = d->viewForHeaderInSection(*this, s);
        info.footerView = d->viewForFooterInSection(*this, s);
    }
    bool grouped = style_ == Style::Grouped;
    std::optional<double> hh = d ? d->heightForHeaderInSection(*this, s) : std::nullopt;
    std::optional<double> fh = d ? d->heightForFooterInSection(*this, s) : std::nullopt;
    // The delegate's height wins, even 0. Otherwise a grouped section gets the default height with
    // or without content, and a plain one only with a title or a view. With the initial defaults,
    // a plain header is 22 with a title and 0 without, and a grouped one is 35.
    info.headerHeight = hh ? *hh : (grouped || !info.headerTitle.empty() || info.headerView) ? sectionHeaderHeight_ : 0;
    info.footerHeight = fh ? *fh : (grouped || !info.footerTitle.empty() || info.footerView) ? sectionFooterHeight_ : 0;
    return info;
}

// Runs down the column adding up heights. With a table header of 50, a section header of 22 and
// two rows of 44, the section's top is 50, its rows start at 72 and 116, and without a footer the
// next section starts at 160.
void TableView::computeOffsets() {
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    for (auto& s : sections_) {
        s.top = y;
        y += s.headerHeight;
        s.rowTops.resize(s.rowHeights.size());
        for (std::size_t r = 0; r < s.rowHeights.size(); ++r) {
            s.rowTops[r] = y;
            y += s.rowHeights[r];
        }
        y += s.footerHeight;
    }
    if (tableFooterView_) {
        // The table's own header and footer keep the height they came with; position and width are
        // set here.
        Rect f = tableFooterView_->frame();
        tableFooterView_->setFrame(Rect(0, y, bounds().width(), f.height()));
        y += f.height();
    }
    if (tableHeaderView_) {
        Rect f = tableHeaderView_->frame();
        tableHeaderView_->setFrame(Rect(0, 0, bounds().width(), f.height()));
    }
    setContentSize({bounds().width(), y});
}

bool TableView::validRow(IndexPath p) const {
    return p.section < sections_.size() && p.row < sections_[p.section].rowHeights.size();
}

// Answers from the last measurement, not from the data source, so the two may differ until the
// table is updated.
std::size_t TableView::numberOfRowsInSection(std::size_t section) const {
    return section < sections_.size() ? sections_[section].rowHeights.size() : 0;
}

std::string TableView::headerTitleForSection(std::size_t section) const {
    return section < sections_.size() ? sections_[section].headerTitle : std::string();
}

std::string TableView::footerTitleForSection(std::size_t section) const {
    return section < sections_.size() ? sections_[section].footerTitle : std::string();
}

ViewPtr TableView::headerViewForSection(std::size_t section) const {
    return section < sections_.size() ? sections_[section].headerView : nullptr;
}

ViewPtr TableView::footerViewForSection(std::size_t section) const {
    return section < sections_.size() ? sections_[section].footerView : nullptr;
}

Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
    if (!validRow(p)) return {};
    auto& s = sections_[p.section];
    return Rect(0, s.rowTops[p.row], bounds().width(), s.rowHeights[p.row]);
}

Rect TableView::rectForHeaderInSection(std::size_t section) const {
    if (section >= sections_.size()) return {};
    return Rect(0, sections_[section].top, bounds().width(), sections_[section].headerHeight);
}

Rect TableView::rectForFooterInSection(std::size_t section) const {
    if (section >= sections_.size()) return {};
    auto& s = sections_[section];
    // A footer's top is not stored: it is the section's top plus its header and row heights.
    double y = s.top + s.headerHeight;
    for (double h : s.rowHeights) y += h;
    return Rect(0, y, bounds().width(), s.footerHeight);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t r = 0; r < sections_[s].rowTops.size(); ++r) {
            double top = sections_[s].rowTops[r];
            // The top edge belongs to the row and the bottom edge to the next one, so a point on a
            // border matches one row and a row of zero height matches none. The x coordinate plays
            // no part.
            if (p.y >= top && p.y < top + sections_[s].rowHeights[r]) return IndexPath{s, r};
        }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    return cells_.indexPathOf(cell);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    double top = contentOffset().y, bottom = top + bounds().height();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        // Rows follow each other without gaps: the first row that can show is the
        // last one starting at or above the top (found by halving, so a long list
        // costs no more to scroll than a short one).
        const auto& tops = sections_[s].rowTops;
        // With tops 0, 44, 88, 132 and an offset of 50, the search stops at 88 (row 2) and the
        // step back gives row 1, which runs from 44 to 88 and is partly in view. This relies on
        // tops in ascending order.
        std::size_t r = std::size_t(std::upper_bound(tops.begin(), tops.end(), top) - tops.begin());
        if (r > 0) --r;
        for (; r < tops.size() && tops[r] < bottom; ++r) {
            double y = tops[r], h = sections_[s].rowHeights[r];
            // Leaves out rows of zero height, and the last row of a section that has been scrolled
            // past entirely, where the step back also lands.
            if (h > 0 && y + h > top) out.push_back({s, r});
        }
    }
    return out;
}

std::vector<TableViewCellPtr> TableView::visibleCells() const { return cells_.cells(); }

TableViewCellPtr TableView::cellForRowAtIndexPath(IndexPath path) const { return cells_.cellAt(path); }

void TableView::updateVisibleCells(bool rebuildAll) {
    auto d = delegate();
    // The cell store gets the rows in view and three closures: one makes a cell, one gives its
    // place, one prepares it for display.
    bool updated = cells_.update(
        *this, indexPathsForVisibleRows(), rebuildAll, [this](IndexPath p) { return makeCell(p); },
        [this](IndexPath p) { return rectForRowAtIndexPath(p); },
        [&](TableViewCell& cell, IndexPath path) {
            // A reused cell still carries the state of its former row, so editing and selection
            // are set afresh. The delegate comes after them and has the last word on the cell's
            // look.
            cell.setEditing(editing_);
            cell.setSelected(selected_.count(path) != 0);
            if (d) d->willDisplayCell(*this, cell, path);
        });
    // The origin of the bounds moves with the scroll offset, so taking over the bounds keeps the
    // background still behind moving rows.
    if (updated && backgroundView_) backgroundView_->setFrame(bounds());
}

void TableView::placeSectionViews() {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (auto& v = sections_[s].headerView) {
            v->setFrame(rectForHeaderInSection(s));
            if (v->superview() != this) addSubview(v);
        }
        if (auto& v = sections_[s].footerView) {
            v->setFrame(rectForFooterInSection(s));
            if (v->superview() != this) addSubview(v);
        }
    }
}

// ---- Reloads and updates ----

void TableView::reloadData() {
    // The data source and delegate are called below and may let go of the table; this keeps it
    // alive until the method returns.
    auto keep = weak_from_this().lock();
    // Set before the callbacks, so that a layout pass they trigger does not start a second reload.
    loaded_ = true;
    selected_.clear();
    for (auto& s : sections_) {
        if (s.headerView) s.headerView->removeFromSuperview();
        if (s.footerView) s.footerView->removeFromSuperview();
    }
    sections_.clear();
    if (auto ds = dataSource()) {
        std::size_t count = ds->numberOfSectionsInTableView(*this);
        // The row count is fetched first and fixes how many heights are asked for.
        for (std::size_t s = 0; s < count; ++s) sections_.push_back(measureSection(s, ds->numberOfRowsInSection(*this, s)));
    }
    computeOffsets();
    placeSectionViews();
    // Content may have shrunk below the current offset.
    if (!isDragging()) {
        Point p = contentOffset(), lo = minContentOffset(), hi = maxContentOffset();
        Point clamped{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
        if (clamped != p) setBoundsOrigin(clamped);
    }
    // All cells are rebuilt, since the same index path may now stand for other data.
    updateVisibleCells(true);
}

// Refreshes the cells of the given rows but measures every section again, because a new height
// anywhere moves what follows. Row counts are taken from the stored sections, so this cannot add
// or remove rows.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths) {
    if (!loaded_) return reloadData();
    for (auto& p : paths) cells_.recycleAt(p);
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        auto info = measureSection(s, sections_[s].rowHeights.size());
        // A view the delegate hands out again stays in the hierarchy; only one that has been
        // replaced is taken out.
        if (sections_[s].headerView && sections_[s].headerView != info.headerView) sections_[s].headerView->removeFromSuperview();
        if (sections_[s].footerView && sections_[s].footerView != info.footerView) sections_[s].footerView->removeFromSuperview();
        sections_[s] = std::move(info);
    }
    computeOffsets();
    placeSectionViews();
    updateVisibleCells(false);
}

// Reloads the whole table, then puts back the selection that reloadData cleared, except in the
// named sections and for rows that no longer exist.
void TableView::reloadSections(const std::set<std::size_t>& sections) {
    auto kept = selected_;
    reloadData();
    for (auto& p : kept)
        if (!sections.count(p.section) && validRow(p)) selected_.insert(p);
    applySelectionToCells();
}

// Moves the selection for one inserted (+1) or deleted (-1) row at `from`. With rows 2 and 5
// selected, deleting row 2 leaves row 4; inserting at 2 gives 3 and 6. A new set is built because
// the elements of a set cannot be changed in place.
void TableView::shiftSelection(IndexPath from, int delta) {
    std::set<IndexPath> next;
    for (auto p : selected_) {
        if (p.section == from.section && p.row >= from.row) {
            if (delta < 0 && p.row == from.row) continue;  // the deleted row
            p.row = std::size_t(long(p.row) + delta);
        }
        next.insert(p);
    }
    selected_ = std::move(next);
}

// Applies deletions, numbered as before the update, and insertions, numbered as after it. The
// counts are checked before the selection or sections are touched; on a mismatch the table logs,
// reloads in full and gives false.
bool TableView::updateRows(const std::vector<IndexPath>& deletes, const std::vector<IndexPath>& inserts) {
    auto keep = weak_from_this().lock();
    if (!loaded_) {
        reloadData();
        return true;
    }
    auto ds = dataSource();
    // Signed, because more deletions than rows would take a count below zero; such a count matches
    // no real one and ends in the reload. Five rows with two deletions and one insertion should
    // give four.
    std::vector<long> expected;
    for (auto& s : sections_) expected.push_back(long(s.rowHeights.size()));
    for (auto [paths, delta] : {std::pair{&deletes, -1}, std::pair{&inserts, +1}}) {
        const char* verb = delta > 0 ? "insert" : "delete";
        for (auto& p : *paths) {
            if (p.section >= expected.size()) {
                std::ostringstream msg;
                msg << "Invalid update: attempt to " << verb << " row " << p.row << " in section " << p.section
                    << ", but there are only " << expected.size() << " sections";
                HV_LOG(msg.str());
                reloadData();
                return false;
            }
            expected[p.section] += delta;
        }
    }
    // Without a data source the count is 0, so the loops below, which use `ds`, do not run.
    std::size_t sectionCount = ds ? ds->numberOfSectionsInTableView(*this) : 0;
    if (sectionCount != expected.size()) {
        std::ostringstream msg;
        msg << "Invalid update: invalid number of sections. The number of sections after the update (" << sectionCount
            << ") must be equal to the number before the update (" << expected.size() << ")";
        HV_LOG(msg.str());
        reloadData();
        return false;
    }
    std::vector<std::size_t> actual(sectionCount);
    for (std::size_t s = 0; s < sectionCount; ++s) {
        actual[s] = ds->numberOfRowsInSection(*this, s);
        if (long(actual[s]) != expected[s]) {
            long before = long(sections_[s].rowHeights.size());
            long changed = expected[s] - before;
            std::ostringstream msg;
            msg << "Invalid update: invalid number of rows in section " << s
                << ". The number of rows contained in an existing section after the update (" << actual[s]
                << ") must be equal to the number of rows contained in that section before the update (" << before
                << "), plus or minus the number of rows inserted or deleted (" << (changed > 0 ? changed : 0)
                << " inserted, " << (changed < 0 ? -changed : 0) << " deleted).";
            HV_LOG(msg.str());
            reloadData();
            return false;
        }
    }
    // Selection follows the rows it was on.
    auto deleted = deletes;
    // Deletions run from the highest path down, so that each leaves the numbers of those still to
    // come unchanged: with row 4 selected, deleting 3 and 1 takes it to 3 and then 2.
    std::sort(deleted.rbegin(), deleted.rend());
    for (auto& p : deleted) shiftSelection(p, -1);
    auto inserted = inserts;
    // Insertions run upwards, as their numbers are final ones: with row 2 selected, inserting at 1
    // and 3 takes it to 3 and then 4.
    std::sort(inserted.begin(), inserted.end());
    for (auto& p : inserted) shiftSelection(p, +1);

    // Cells are filed under the old index paths, which mean other rows from here on, so none is
    // kept.
    cells_.recycleAll();
    for (auto& s : sections_) {
        if (s.headerView) s.headerView->removeFromSuperview();
        if (s.footerView) s.footerView->removeFromSuperview();
    }
    for (std::size_t s = 0; s < sectionCount; ++s) sections_[s] = measureSection(s, actual[s]);
    computeOffsets();
    placeSectionViews();
    if (!isDragging()) {
        Point p = contentOffset(), hi = maxContentOffset();
        if (p.y > hi.y) setBoundsOrigin({p.x, hi.y});
    }
    updateVisibleCells(true);
    return true;
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths) {
    // Inside a batch the paths are only queued; the counts are compared with the data source at
    // the outermost endUpdates.
    if (batchDepth_ > 0) batchInserts_.insert(batchInserts_.end(), paths.begin(), paths.end());
    else updateRows({}, paths);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths) {
    if (batchDepth_ > 0) batchDeletes_.insert(batchDeletes_.end(), paths.begin(), paths.end());
    else updateRows(paths, {});
}

// Adds rows at the end of a section without measuring the existing ones again, which keeps growing
// a long list cheap. The data source must already hold the new rows. A table not yet loaded, an
// open batch, a missing data source or an unknown section leads to a full reload instead.
void TableView::appendRows(std::size_t section, std::size_t count) {
    auto keep = weak_from_this().lock();
    auto ds = dataSource();
    if (!loaded_ || !ds || batchDepth_ > 0 || section >= sections_.size()) return reloadData();
    auto& s = sections_[section];
    const std::size_t before = s.rowHeights.size();
    // A changed number of sections is marked with the largest size_t, which no sensible count
    // equals, so the check below fails; the log shows it as -1.
    const std::size_t now = ds->numberOfSectionsInTableView(*this) == sections_.size()
                                ? ds->numberOfRowsInSection(*this, section)
                                : std::size_t(-1);
    if (now != before + count) {
        std::ostringstream msg;
        msg << "Invalid update: appending " << count << " rows to section " << section << " of " << before
            << " rows, but the data source has " << long(now);
        HV_LOG(msg.str());
        return reloadData();
    }
    auto d = delegate();
    // The new rows start below the last one, or below the section header if there is none. After a
    // last row at 116 of height 44, two rows of 44 get the tops 160 and 204, and `grown` is 88.
    double y = before == 0 ? s.top + s.headerHeight : s.rowTops.back() + s.rowHeights.back();
    const double start = y;
    for (std::size_t r = before; r < before + count; ++r) {
        double h = rowHeight_;
        if (d)
            if (auto given = d->heightForRowAtIndexPath(*this, {section, r})) h = *given;
        s.rowHeights.push_back(h);
        s.rowTops.push_back(y);
        y += h;
    }
    const double grown = y - start;
    // What lies below moves down by the new rows' height.
    for (std::size_t later = section + 1; later < sections_.size(); ++later) {
        sections_[later].top += grown;
        for (double& top : sections_[later].rowTops) top += grown;
    }
    if (tableFooterView_) {
        Rect f = tableFooterView_->frame();
        tableFooterView_->setFrame(Rect(0, f.y() + grown, bounds().width(), f.height()));
    }
    // Starts at the section itself, because its footer moves down although its header stays.
    for (std::size_t moved = section; moved < sections_.size(); ++moved) {
        if (moved > section && sections_[moved].headerView)
            sections_[moved].headerView->setFrame(rectForHeaderInSection(moved));
        if (sections_[moved].footerView) sections_[moved].footerView->setFrame(rectForFooterInSection(moved));
    }
    // Adds the growth instead of summing all heights again; existing cells are kept, and new rows
    // get cells as far as they are in view.
    setContentSize({bounds().width(), contentSize().height + grown});
    updateVisibleCells(false);
}

void TableView::endUpdates() {
    // Only the outermost end of nested batches does the work, and an end without a beginning is
    // ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // The queues are emptied before updateRows calls out, so that a batch begun from a callback
    // starts with empty ones.
    auto deletes = std::move(batchDeletes_);
    auto inserts = std::move(batchInserts_);
    batchDeletes_.clear();
    batchInserts_.clear();
    if (!deletes.empty() || !inserts.empty()) updateRows(deletes, inserts);
    // An update without row changes still measures every row again, so a row whose
    // content grew (a table inside it) takes its new height.
    else if (loaded_) reloadRowsAtIndexPaths({});
}

// ---- Scrolling and layout ----

void TableView::scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated) {
    if (!validRow(path)) return;
    Rect r = rectForRowAtIndexPath(path);
    double h = bounds().height();
    Point p = contentOffset();
    switch (position) {
        case TableViewScrollPosition::Top: p.y = r.y(); break;
        case TableViewScrollPosition::Middle: p.y = r.midY() - h / 2; break;
        case TableViewScrollPosition::Bottom: p.y = r.maxY() - h; break;
        // Moves no further than needed. With a height of 400 and an offset of 100, a row from 480
        // to 524 ends 24 below the edge, so the offset becomes 124; a row already in view moves
        // nothing.
        case TableViewScrollPosition::None:
            if (r.y() < p.y) p.y = r.y();
            else if (r.maxY() > p.y + h) p.y = r.maxY() - h;
            break;
    }
    // Keeps the first and last rows from being scrolled past the ends of the content, whatever
    // position was asked for.
    p.y = std::clamp(p.y, minContentOffset().y, maxContentOffset().y);
    setContentOffset(p, animated);
}

// Scrolling changes no row's place in the content, so only the set of visible cells is brought up
// to date.
void TableView::contentOffsetDidChange() { updateVisibleCells(false); }

void TableView::layoutSubviews() {
    // The first layout with a data source loads the table. Later ones work from the stored heights
    // and do not ask the delegate for them again.
    if (!loaded_ && dataSource()) {
        reloadData();
        return;
    }
    computeOffsets();
    placeSectionViews();
    updateVisibleCells(false);
}

void TableView::setTableHeaderView(ViewPtr v) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(v);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // The header's height shifts every section, so section views and cells have to follow.
    computeOffsets();
    placeSectionViews();
    updateVisibleCells(false);
}

void TableView::setTableFooterView(ViewPtr v) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(v);
    if (tableFooterView_) addSubview(tableFooterView_);
    // The footer lies below all rows, so none of them moves and the offsets alone are enough.
    computeOffsets();
}

void TableView::setBackgroundView(ViewPtr v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 puts it behind the cells and section views.
        insertSubview(backgroundView_, 0);
    }
}

// ---- Selection and editing ----

void TableView::applySelectionToCells() {
    // Reaches only cells now on show; other rows get their state from `selected_` when they come
    // into view.
    for (auto& [path, cell] : cells_.visible()) cell->setSelected(selected_.count(path) != 0);
}

// Selects from code: unlike tapRow, it tells the delegate nothing and does not ask whether
// selection is allowed. With position None the table does not scroll.
void TableView::selectRowAtIndexPath(IndexPath path, bool animated, TableViewScrollPosition position) {
    if (!validRow(path)) return;
    bool multi = editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
    if (!multi) selected_.clear();
    selected_.insert(path);
    applySelectionToCells();
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(path, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool) {
    selected_.erase(path);
    applySelectionToCells();
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

void TableView::setEditing(bool editing, bool animated) {
    // Setting the current mode again returns early and so leaves the selection alone.
    if (editing == editing_) return;
    editing_ = editing;
    selected_.clear();  // selection of one mode does not carry into the other
    for (auto& [path, cell] : cells_.visible()) {
        cell->setEditing(editing, animated);
        cell->setSelected(false);
    }
}

// Plays a user's tap: checks that the row can be selected, asks the delegate, drops the old
// selection, then selects and reports. False means the tap was refused and the selection is as
// before.
bool TableView::tapRow(IndexPath path) {
    if (!validRow(path) || !isActionable()) return false;
    // A cell that takes no touches cannot be tapped.
    if (auto cell = cells_.cellAt(path); cell && !cell->isUserInteractionEnabled()) return false;
    bool multi = editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
    // While editing, either of the two editing flags permits selection; otherwise
    // `allowsSelection_` alone decides.
    bool allowed = editing_ ? (allowsSelectionDuringEditing_ || allowsMultipleSelectionDuringEditing_) : allowsSelection_;
    if (!allowed) return false;
    auto keep = weak_from_this().lock();  // a delegate may pop the screen
    auto d = delegate();
    if (d && !d->shouldHighlightRowAtIndexPath(*this, path)) return false;
    // With multiple selection, a tap on a selected row takes it out again.
    if (multi && selected_.count(path)) {
        selected_.erase(path);
        applySelectionToCells();
        if (d) d->didDeselectRowAtIndexPath(*this, path);
        return true;
    }
    if (!multi) {
        // Walks a copy, because the delegate may change the selection from its callback. The
        // tapped row is passed over, so tapping a selected row again reports a selection but no
        // deselection.
        std::vector<IndexPath> previous(selected_.begin(), selected_.end());
        for (auto& p : previous) {
            if (p == path) continue;
            selected_.erase(p);
            applySelectionToCells();
            if (d) d->didDeselectRowAtIndexPath(*this, p);
        }
    }
    selected_.insert(path);
    applySelectionToCells();
    if (d) d->didSelectRowAtIndexPath(*this, path);
    return true;
}

// Removes nothing itself: if the data source allows editing and the style is Delete, it is asked
// to commit. The row leaves the table once the data source has changed its data and calls for an
// update or reload.
bool TableView::swipeToDelete(IndexPath path) {
    if (!validRow(path) || !isActionable()) return false;
    auto keep = weak_from_this().lock();
    auto ds = dataSource();
    if (!ds || !ds->canEditRowAtIndexPath(*this, path)) return false;
    auto d = delegate();
    // Without a delegate the style counts as Delete.
    auto style = d ? d->editingStyleForRowAtIndexPath(*this, path) : TableViewCellEditingStyle::Delete;
    if (style != TableViewCellEditingStyle::Delete) return false;
    ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, path);
    return true;
}

std::string TableView::deleteConfirmationTitle(IndexPath path) {
    auto d = delegate();
    return d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path) : "Delete";
}

// Gives true for an existing row even when there is no delegate to tell.
bool TableView::tapAccessoryButton(IndexPath path) {
    if (!validRow(path)) return false;
    if (auto d = delegate()) d->accessoryButtonTappedForRowWithIndexPath(*this, path);
    return true;
}

}  // namespace hv
