#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

namespace hv {

// The cells a table or collection view shows and the ones it keeps for reuse.
// Cells exist only for the index paths in view; those that leave go back to a pool
// by their reuse identifier, and dequeuing takes from the pool before making one.
// The owning view says which paths are wanted, how a cell is made and where it
// goes; this keeps the bookkeeping the same for both.
template <class Cell>
class VisibleCellCache {
public:
    using CellPtr = std::shared_ptr<Cell>;
    using Factory = std::function<CellPtr()>;

    void registerFactory(const std::string& identifier, Factory factory) { factories_[identifier] = std::move(factory); }
    bool hasFactory(const std::string& identifier) const { return factories_.count(identifier) != 0; }

    // A pooled cell made ready for reuse, else one from the registered factory
    // (named after the identifier when it has no name yet), else nullptr.
    CellPtr dequeue(const std::string& identifier) {
        auto& pooled = pool_[identifier];
        if (!pooled.empty()) {
            auto cell = pooled.back();
            pooled.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        auto it = factories_.find(identifier);
        if (it == factories_.end()) return nullptr;
        auto cell = it->second();
        if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
        return cell;
    }

    // In index-path order.
    const std::map<IndexPath, CellPtr>& visible() const { return visible_; }
    std::vector<CellPtr> cells() const {
        std::vector<CellPtr> out;
        for (auto& [path, cell] : visible_) out.push_back(cell);
        return out;
    }
    CellPtr cellAt(IndexPath path) const {
        auto it = visible_.find(path);
        return it == visible_.end() ? nullptr : it->second;
    }
    std::optional<IndexPath> indexPathOf(const Cell* cell) const {
        for (auto& [path, c] : visible_)
            if (c.get() == cell) return path;
        return std::nullopt;
    }

    // Takes the cell at `path` off screen, so the next update makes it afresh.
    void recycleAt(IndexPath path) {
        if (auto it = visible_.find(path); it != visible_.end()) {
            recycle(it->second);
            visible_.erase(it);
        }
    }
    void recycleAll() {
        for (auto& [path, cell] : visible_) recycle(cell);
        visible_.clear();
    }

    // Brings the shown cells to `wanted` (all remade when `rebuildAll`): cells that
    // left go to the pool, missing ones come from `make(path)` (never null), every
    // wanted cell gets `frameOf(path)` and lays out, and a cell new to its path is
    // added to `owner` and handed to `willShow(cell, path)`. A change caused from
    // within (a data source scrolling the view) is ignored; false then.
    template <class Make, class FrameOf, class WillShow>
    bool update(View& owner, const std::vector<IndexPath>& wanted, bool rebuildAll, Make&& make, FrameOf&& frameOf,
                WillShow&& willShow) {
        if (updating_) return false;
        updating_ = true;
        auto keep = owner.weak_from_this().lock();  // a data source may drop the screen
        std::set<IndexPath> wantedSet(wanted.begin(), wanted.end());
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (rebuildAll || !wantedSet.count(it->first)) {
                recycle(it->second);
                it = visible_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& path : wanted) {
            auto& slot = visible_[path];
            bool fresh = !slot;
            if (fresh) slot = make(path);
            auto cell = slot;
            cell->setFrame(frameOf(path));
            cell->layoutIfNeeded();
            if (fresh) {
                if (cell->superview() != &owner) owner.addSubview(cell);
                willShow(*cell, path);
            }
        }
        updating_ = false;
        return true;
    }

private:
    void recycle(CellPtr cell) {
        if (!cell) return;
        cell->removeFromSuperview();
        cell->setSelected(false);
        if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(std::move(cell));
    }

    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<CellPtr>> pool_;
    std::map<IndexPath, CellPtr> visible_;
    bool updating_ = false;
};

}  // namespace hv
