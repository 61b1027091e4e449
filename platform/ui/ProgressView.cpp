/*
 * Keeps progress within 0..1; the animation flag is ignored, so the value changes at once.
 */
#include "platform/ui/ProgressView.h"

#include <algorithm>

namespace hv {

void ProgressView::setProgress(double p, bool) { progress_ = std::clamp(p, 0.0, 1.0); }

}  // namespace hv
