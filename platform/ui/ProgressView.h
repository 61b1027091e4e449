/*
 * Holds a progress fraction and the two colours of its bar. Setting a colour only stores it;
 * nothing here asks for a redraw.
 */
#pragma once
#include "platform/ui/View.h"

namespace hv {

class ProgressView : public View {
public:
    using View::View;
    const char* kind() const override { return "ProgressView"; }
    double progress() const { return progress_; }
    // Clamped to 0..1.
    void setProgress(double p, bool animated = false);
    Color progressTintColor() const { return progressTint_; }
    void setProgressTintColor(Color c) { progressTint_ = c; }
    Color trackTintColor() const { return trackTint_; }
    void setTrackTintColor(Color c) { trackTint_ = c; }

private:
    double progress_ = 0;
    // Until set, the done part is blue and the track light grey.
    Color progressTint_ = Color::rgb(0, 122, 255), trackTint_ = Color::rgb(182, 182, 182);
};

}  // namespace hv
