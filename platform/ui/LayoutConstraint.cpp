/*
 * Stores the new value, then asks the owning view for layout; with no living owner only the value
 * changes.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/View.h"

namespace hv {

void LayoutConstraint::setConstant(double c) {
    constant_ = c;
    if (auto v = owner_.lock()) v->setNeedsLayout();
}

void LayoutConstraint::setActive(bool a) {
    active_ = a;
    if (auto v = owner_.lock()) v->setNeedsLayout();
}

}  // namespace hv
