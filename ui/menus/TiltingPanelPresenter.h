#pragma once
#include <memory>

#include "ui/menus/Transform3D.h"

namespace hv {
class View;
}

// Slides a panel up from below the screen over a page that tips back in perspective
// and dims under a mask, and down again: two 0.3 s steps each way, the second
// started when the run loop completes the first. The page's layer transform is kept
// here as state. The mask is made once per page and reused on every showing.
class TiltingPanelPresenter : public std::enable_shared_from_this<TiltingPanelPresenter> {
public:
    static constexpr double kStepSeconds = 0.3;
    enum class State { Down, Rising, Up, Falling };

    static std::shared_ptr<TiltingPanelPresenter> make(std::shared_ptr<hv::View> panel);

    // The mask over `page` (black at half opacity, transparent until a showing);
    // made on the first call, the same view afterwards.
    const std::shared_ptr<hv::View>& attachMask(hv::View& page);
    // The panel goes on the key window and rises over `page`.
    void show(hv::View& page);
    // The panel goes down and off the window; the page returns flat.
    void close();

    State state() const { return state_; }
    const Transform3D& pageTransform() const { return pageTransform_; }
    const std::shared_ptr<hv::View>& panel() const { return panel_; }
    const std::shared_ptr<hv::View>& mask() const { return mask_; }

    // The page tipped back: perspective 1/900, scaled to 95 %, turned 15 degrees about x.
    static Transform3D firstTransform();
    // Tipped, lifted by 8 % of the page's height and scaled to 80 %.
    static Transform3D secondTransform(double pageHeight);

private:
    explicit TiltingPanelPresenter(std::shared_ptr<hv::View> panel) : panel_(std::move(panel)) {}

    std::shared_ptr<hv::View> panel_, mask_;
    std::weak_ptr<hv::View> page_;
    Transform3D pageTransform_;
    State state_ = State::Down;
    unsigned generation_ = 0;  // a step of an earlier showing or closing does nothing
};
