#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace hv {

class ActivityIndicator;

// A progress-and-message overlay: a panel over a host view with a title and a detail
// text, showing an activity indicator, a custom view or text only. Several may stand
// on one host. Hiding takes effect at once (the overlay is no longer drawn or found);
// with animation the removal and the completion come after kAnimationDuration.
class ProgressOverlay : public View {
public:
    enum class Mode { Indeterminate, CustomView, Text, DeterminateHorizontalBar };
    static constexpr double kAnimationDuration = 0.3;

    // Made for `host` (sized to its bounds) but not yet added to it.
    explicit ProgressOverlay(const ViewPtr& host);
    ~ProgressOverlay() override;
    const char* kind() const override { return "ProgressOverlay"; }

    // The last window of the application, where overlays without a host go; null
    // when the application has no window.
    static ViewPtr defaultHost();
    // Adds a new overlay to `host` (the default host when null) and shows it; null
    // when there is no host at all.
    static std::shared_ptr<ProgressOverlay> showHUDAddedTo(ViewPtr host, bool animated);
    // Overlays of the host that are showing, in the order they were added.
    static std::vector<std::shared_ptr<ProgressOverlay>> allHUDsForView(const ViewPtr& host);
    // The overlay added last, or null.
    static std::shared_ptr<ProgressOverlay> HUDForView(const ViewPtr& host);
    // Hides every showing overlay of the host (the default host when null), removing
    // each; returns how many were hidden.
    static std::size_t hideAllHUDsForView(ViewPtr host, bool animated);

    const std::string& labelText() const { return labelText_; }
    void setLabelText(std::string t) { labelText_ = std::move(t); }
    const std::string& detailsLabelText() const { return detailsText_; }
    void setDetailsLabelText(std::string t) { detailsText_ = std::move(t); }
    Mode mode() const { return mode_; }
    // How far the bar of the bar mode has come, 0 to 1.
    float progress() const { return progress_; }
    void setProgress(float p) { progress_ = p < 0 ? 0 : p > 1 ? 1 : p; }
    void setMode(Mode m);
    const ViewPtr& customView() const { return customView_; }
    void setCustomView(ViewPtr v);
    // Panel colour; none means the platform's dark translucent panel.
    std::optional<Color> color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool dimBackground() const { return dim_; }
    void setDimBackground(bool d) { dim_ = d; }
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool r) { removeOnHide_ = r; }
    // Runs once the overlay has finished hiding.
    std::function<void()> completionBlock;

    void show(bool animated);
    void hide(bool animated);
    // Hides after `delay` (a run-loop timer); a hide before then cancels the timer.
    void hide(bool animated, double delay);
    // Runs `work` on the background queue while shown, then hides on the main loop.
    void showWhileExecuting(std::function<void()> work, bool animated);

    bool isShowing() const { return state_ == State::Shown; }
    bool isFinished() const { return state_ == State::Finished; }
    const std::shared_ptr<ActivityIndicator>& activityIndicator() const { return indicator_; }

private:
    enum class State { Ready, Shown, Hiding, Finished };
    void updateIndicator();
    void finishHiding();

    std::string labelText_, detailsText_;
    Mode mode_ = Mode::Indeterminate;
    float progress_ = 0;
    ViewPtr customView_;
    std::shared_ptr<ActivityIndicator> indicator_;
    std::optional<Color> color_;
    bool dim_ = false;
    bool removeOnHide_ = false;
    State state_ = State::Ready;
    TimerId hideTimer_ = 0;
};

}  // namespace hv
