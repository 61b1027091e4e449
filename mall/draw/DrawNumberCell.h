/*
 * Declares a grid cell with a single label, which the grid's data source fills through numLabel().
 */
#pragma once
#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace hv {
class Label;
}

// One participation number in the numbers pop-up's grid.
class DrawNumberCell : public hv::CollectionViewCell {
public:
    // Registration and dequeuing must both use this identifier.
    static constexpr const char* kIdentifier = "numCell";

    DrawNumberCell();
    const std::shared_ptr<hv::Label>& numLabel() const { return numLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<hv::Label> numLabel_;
};
