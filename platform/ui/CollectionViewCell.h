/*
 * Holds one item's reuse identifier, views and state flags, with virtual setters so that custom
 * cells can change their look.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace hv {

class CollectionView;

// One item of a collection view; custom cells add their views to the content view.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(Rect frame = {});
    const char* kind() const override { return "CollectionViewCell"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    const ViewPtr& contentView() const { return contentView_; }
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr v);
    const ViewPtr& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewPtr v) { selectedBackgroundView_ = std::move(v); }
    bool isSelected() const { return selected_; }
    // Also called when the value stays the same, as one selection sets every visible cell;
    // overrides must tolerate repeats.
    virtual void setSelected(bool s) { selected_ = s; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; }

    // Clears the flags directly, without calling the virtual setters. Overrides should call this
    // version, or the old item's state stays.
    virtual void prepareForReuse();
    void layoutSubviews() override;
    // Null unless the direct superview is a collection view.
    CollectionView* collectionView() const;
    // A tap selects the item through the collection view.
    bool handleTap() override;

private:
    std::string reuseIdentifier_;
    ViewPtr contentView_, backgroundView_, selectedBackgroundView_;
    bool selected_ = false, highlighted_ = false;
};

using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;

}  // namespace hv
