/*
 * Sets the contract between a grid and its owner: the data source supplies counts and cells, and
 * the delegate may supply sizes, spacing and selection decisions. The view holds both weakly, so
 * the owner must keep them alive. What the view reports about sections and items comes from its
 * last layout, not from a fresh question to the data source. After the data changes, the owner
 * calls reloadData to bring the two back in step.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VisibleCellCache.h"

namespace hv {

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual std::size_t numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual std::size_t numberOfItemsInSection(CollectionView&, std::size_t section) = 0;
    // Expected to return a configured cell, usually a dequeued one; null is logged and shown as an
    // empty cell.
    virtual CollectionViewCellPtr cellForItemAtIndexPath(CollectionView&, IndexPath path) = 0;
};

// Selection reactions and the flow layout's per-item and per-section values; all
// optional (nullopt: the layout's own value). It is also the scroll delegate.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // Asked for taps only, and not when the tap deselects an item in multiple selection.
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, IndexPath) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, IndexPath) {}
    // Called for every item on each layout pass, visible or not, so it should be cheap.
    virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, IndexPath) { return std::nullopt; }
    virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, std::size_t) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, std::size_t) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, std::size_t) {
        return std::nullopt;
    }
};

// A grid of items laid out by a flow layout. As with the table, cells exist only
// for items that intersect the visible area and are reused by identifier.
class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<CollectionViewCellPtr()>;

    explicit CollectionView(Rect frame = {}, CollectionViewFlowLayout layout = {});
    const char* kind() const override { return "CollectionView"; }

    // Changes made through this reference show only after the next layout pass, reloadData or
    // setLayout.
    CollectionViewFlowLayout& layout() { return layout_; }
    void setLayout(CollectionViewFlowLayout l);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Stores the source without loading; the first layout pass does that.
    void setDataSource(std::weak_ptr<CollectionViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> d);

    void registerCellFactory(const std::string& identifier, CellFactory factory);
    void registerNib(const std::string& nibName, const std::string& identifier);
    // A pooled cell, else a new one from the registration, else nullptr.
    CollectionViewCellPtr dequeueReusableCellWithReuseIdentifier(const std::string& identifier, IndexPath path = {});

    // A layout pass also reads counts and sizes again, but only this clears the selection and asks
    // the cache to rebuild its cells.
    void reloadData();
    std::size_t numberOfSections() const { return frames_.size(); }
    std::size_t numberOfItemsInSection(std::size_t section) const;
    Rect frameForItemAtIndexPath(IndexPath path) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point p) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::vector<CollectionViewCellPtr> visibleCells() const;
    CollectionViewCellPtr cellForItemAtIndexPath(IndexPath path) const;
    void scrollToItemAtIndexPath(IndexPath path, bool animated);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    // Turning this off leaves the present selection as it is until the next item is selected.
    void setAllowsMultipleSelection(bool a) { allowsMultipleSelection_ = a; }
    void selectItemAtIndexPath(IndexPath path, bool animated);
    void deselectItemAtIndexPath(IndexPath path, bool animated);
    // In index path order, not in the order of selection.
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }

    // The user's tap on an item: asks shouldSelect, selects it and tells the delegate.
    bool tapItem(IndexPath path);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    bool validItem(IndexPath p) const;
    void computeLayout();
    void updateVisibleCells(bool rebuildAll);
    CollectionViewCellPtr makeCell(IndexPath path);

    CollectionViewFlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    VisibleCellCache<CollectionViewCell> cells_;
    // Indexed [section][item], in content coordinates; its shape decides which index paths are
    // valid.
    std::vector<std::vector<Rect>> frames_;
    // May hold items that are scrolled out of view and have no cell.
    std::set<IndexPath> selected_;
    // loaded_ is set by the first reloadData and stays set; until then layout passes wait for a
    // data source.
    bool allowsSelection_ = true, allowsMultipleSelection_ = false, loaded_ = false;
};

}  // namespace hv
