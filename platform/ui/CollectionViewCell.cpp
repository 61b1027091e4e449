/*
 * Keeps a cell's content and background views at the size of its bounds, and turns a tap into a
 * selection by having the collection view look up the cell's index path.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

namespace hv {

CollectionViewCell::CollectionViewCell(Rect frame) : View(frame) {
    contentView_ = std::make_shared<View>(Rect(0, 0, frame.width(), frame.height()));
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(ViewPtr v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    // Index 0 puts the background behind the content view.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
}

void CollectionViewCell::layoutSubviews() {
    Rect b(0, 0, bounds().width(), bounds().height());
    contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
}

CollectionView* CollectionViewCell::collectionView() const { return dynamic_cast<CollectionView*>(superview()); }

bool CollectionViewCell::handleTap() {
    CollectionView* cv = collectionView();
    if (!cv) return false;
    auto path = cv->indexPathForCell(this);
    // A cell with no index path leaves the tap unhandled.
    return path && cv->tapItem(*path);
}

}  // namespace hv
