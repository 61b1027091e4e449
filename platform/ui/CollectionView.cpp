/*
 * Turns the data source's counts and the delegate's sizes into a table of item frames, then keeps
 * cells for the items whose frames meet the visible bounds. computeLayout fills frames_ and the
 * content size, indexPathsForVisibleItems filters those frames, and updateVisibleCells hands the
 * result to the cell cache with makeCell as the source of new cells. Scrolling repeats only the
 * last two steps, while reloadData also clears the selection. Index paths are checked against
 * frames_, so no item is valid until the first reload.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/ui/NibRegistry.h"

namespace hv {

CollectionView::CollectionView(Rect frame, CollectionViewFlowLayout layout) : ScrollView(frame), layout_(layout) {}

void CollectionView::setLayout(CollectionViewFlowLayout l) {
    layout_ = l;
    // Before the first load the layout is only stored; reloadData uses it later.
    if (loaded_) {
        computeLayout();
        updateVisibleCells(false);
    }
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> d) {
    delegate_ = d;
    // The delegate is a scroll delegate too, so the base class gets the same object.
    setScrollDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void CollectionView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    cells_.registerFactory(identifier, std::move(factory));
}

void CollectionView::registerNib(const std::string& nibName, const std::string& identifier) {
    cells_.registerFactory(identifier, [nibName] {
        // A nib whose object is not a CollectionViewCell gives null here.
        return std::dynamic_pointer_cast<CollectionViewCell>(NibRegistry::instantiate(nibName));
    });
}

CollectionViewCellPtr CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier, IndexPath) {
    auto cell = cells_.dequeue(identifier);
    if (!cell && !cells_.hasFactory(identifier))
        HV_LOG("could not dequeue a view with identifier " + identifier +
               " - must register a nib or a class for the identifier");
    return cell;
}

CollectionViewCellPtr CollectionView::makeCell(IndexPath path) {
    auto ds = dataSource();
    CollectionViewCellPtr cell = ds ? ds->cellForItemAtIndexPath(*this, path) : nullptr;
    // Null is replaced, so the cache's callback always returns a cell.
    if (!cell) {
        // The platform would stop here; an empty item keeps the screen usable.
        std::ostringstream msg;
        msg << "UICollectionView dataSource returned no cell for section " << path.section << " item " << path.row;
        HV_LOG(msg.str());
        cell = std::make_shared<CollectionViewCell>();
    }
    return cell;
}

// Asks for all counts and sizes again, so it can change which index paths are valid. Without a
// data source there are no sections.
void CollectionView::computeLayout() {
    auto ds = dataSource();
    auto d = delegate();
    std::vector<std::vector<Size>> sizes;
    std::vector<CollectionViewFlowLayout::SectionMetrics> metrics;
    std::size_t sections = ds ? ds->numberOfSectionsInCollectionView(*this) : 0;
    for (std::size_t s = 0; s < sections; ++s) {
        std::size_t n = ds->numberOfItemsInSection(*this, s);
        std::vector<Size> row(n, layout_.itemSize);
        // Header and footer sizes come from the layout alone; the delegate can replace just the
        // inset and the two spacings.
        auto m = layout_.defaultMetrics();
        if (d) {
            for (std::size_t i = 0; i < n; ++i)
                if (auto sz = d->sizeForItemAtIndexPath(*this, {s, i})) row[i] = *sz;
            if (auto v = d->insetForSectionAtIndex(*this, s)) m.inset = *v;
            if (auto v = d->minimumLineSpacingForSectionAtIndex(*this, s)) m.lineSpacing = *v;
            if (auto v = d->minimumInteritemSpacingForSectionAtIndex(*this, s)) m.interitemSpacing = *v;
        }
        sizes.push_back(std::move(row));
        metrics.push_back(m);
    }
    auto result = layout_.layout(bounds().size, sizes, metrics);
    frames_ = std::move(result.itemFrames);
    setContentSize(result.contentSize);
}

bool CollectionView::validItem(IndexPath p) const {
    // The section test comes first because it guards the inner index.
    return p.section < frames_.size() && p.row < frames_[p.section].size();
}

std::size_t CollectionView::numberOfItemsInSection(std::size_t section) const {
    return section < frames_.size() ? frames_[section].size() : 0;
}

Rect CollectionView::frameForItemAtIndexPath(IndexPath p) const { return validItem(p) ? frames_[p.section][p.row] : Rect(); }

// Scans in section and item order, so the first of two overlapping items wins; a point in a gap
// gives nullopt.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) const {
    for (std::size_t s = 0; s < frames_.size(); ++s)
        for (std::size_t i = 0; i < frames_[s].size(); ++i)
            if (frames_[s][i].contains(p)) return IndexPath{s, i};
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    return cells_.indexPathOf(cell);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> out;
    Rect b = bounds();
    for (std::size_t s = 0; s < frames_.size(); ++s)
        for (std::size_t i = 0; i < frames_[s].size(); ++i) {
            const Rect& f = frames_[s][i];
            // Strict comparisons leave out items that only touch an edge: with bounds from y 100
            // to 300, a frame ending at 100 is skipped and one ending at 101 is kept. Items
            // without area get no cell.
            if (f.width() > 0 && f.height() > 0 && f.x() < b.maxX() && f.maxX() > b.x() && f.y() < b.maxY() && f.maxY() > b.y())
                out.push_back({s, i});
        }
    return out;
}

std::vector<CollectionViewCellPtr> CollectionView::visibleCells() const { return cells_.cells(); }

CollectionViewCellPtr CollectionView::cellForItemAtIndexPath(IndexPath path) const { return cells_.cellAt(path); }

void CollectionView::updateVisibleCells(bool rebuildAll) {
    cells_.update(
        *this, indexPathsForVisibleItems(), rebuildAll, [this](IndexPath p) { return makeCell(p); },
        [this](IndexPath p) { return frameForItemAtIndexPath(p); },
        [this](CollectionViewCell& cell, IndexPath path) { cell.setSelected(selected_.count(path) != 0); });
}

void CollectionView::reloadData() {
    // Data source and delegate calls below may drop the last outside reference to this view.
    auto keep = weak_from_this().lock();
    loaded_ = true;
    // After a reload the same index path may stand for another item.
    selected_.clear();
    computeLayout();
    // Shorter content can leave the offset past the end: if the largest y falls from 500 to 200,
    // an offset of 450 becomes 200. A drag in progress is left alone. This comes before the cell
    // update, which reads the bounds.
    if (!isDragging()) {
        Point p = contentOffset(), lo = minContentOffset(), hi = maxContentOffset();
        Point clamped{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
        if (clamped != p) setBoundsOrigin(clamped);
    }
    updateVisibleCells(true);
}

void CollectionView::scrollToItemAtIndexPath(IndexPath path, bool animated) {
    if (validItem(path)) scrollRectToVisible(frameForItemAtIndexPath(path), animated);
}

// Programmatic selection: it asks and tells the delegate nothing and ignores allowsSelection_.
void CollectionView::selectItemAtIndexPath(IndexPath path, bool) {
    if (!validItem(path)) return;
    if (!allowsMultipleSelection_) selected_.clear();
    selected_.insert(path);
    // All visible cells are set, since clearing the set may have deselected others.
    for (auto& [p, cell] : cells_.visible()) cell->setSelected(selected_.count(p) != 0);
}

void CollectionView::deselectItemAtIndexPath(IndexPath path, bool) {
    selected_.erase(path);
    // An item scrolled out of view has no cell; erasing its path is enough.
    if (auto cell = cellForItemAtIndexPath(path)) cell->setSelected(false);
}

// Returns true when the tap was acted on. In single selection, tapping the selected item again
// reports didSelect again, without a didDeselect.
bool CollectionView::tapItem(IndexPath path) {
    if (!validItem(path) || !allowsSelection_ || !isActionable()) return false;
    auto keep = weak_from_this().lock();
    auto d = delegate();
    if (allowsMultipleSelection_ && selected_.count(path)) {
        deselectItemAtIndexPath(path, false);
        if (d) d->didDeselectItemAtIndexPath(*this, path);
        return true;
    }
    if (d && !d->shouldSelectItemAtIndexPath(*this, path)) return false;
    if (!allowsMultipleSelection_) {
        // Iterates over a copy because deselecting erases from selected_, and the delegate may
        // change it too.
        std::vector<IndexPath> previous(selected_.begin(), selected_.end());
        for (auto& p : previous) {
            if (p == path) continue;
            deselectItemAtIndexPath(p, false);
            if (d) d->didDeselectItemAtIndexPath(*this, p);
        }
    }
    selectItemAtIndexPath(path, false);
    if (d) d->didSelectItemAtIndexPath(*this, path);
    return true;
}

// Frames are in content coordinates, so scrolling changes which items are visible but not where
// they lie.
void CollectionView::contentOffsetDidChange() { updateVisibleCells(false); }

void CollectionView::layoutSubviews() {
    // The first pass with a data source does the initial load. Later passes lay out again, as the
    // bounds may have changed, and keep the selection.
    if (!loaded_ && dataSource()) {
        reloadData();
        return;
    }
    if (loaded_) {
        computeLayout();
        updateVisibleCells(false);
    }
}

}  // namespace hv
