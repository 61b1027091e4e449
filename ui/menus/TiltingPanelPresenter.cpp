/*
 * Moves a panel and tilts a page in chained animations: the completion of the first step starts
 * the second, and that of the second settles state_. show() and close() each raise generation_,
 * and completions compare the number they captured with it, so a step overtaken by a later call
 * does nothing.
 */
#include "ui/menus/TiltingPanelPresenter.h"

#include <numbers>

#include "platform/core/Guarded.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

std::shared_ptr<TiltingPanelPresenter> TiltingPanelPresenter::make(std::shared_ptr<hv::View> panel) {
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<TiltingPanelPresenter>(new TiltingPanelPresenter(std::move(panel)));
}

Transform3D TiltingPanelPresenter::firstTransform() {
    Transform3D t;
    // In row-vector form this makes w = 1 - z/900: a point at z = 90 gets w = 0.9 and appears
    // about 1.11 times as large.
    t.m[2][3] = -1.0 / 900;
    // Each call multiplies on the left, so a point is turned first, then scaled, then put in
    // perspective, which needs the depth the turn gives it.
    return t.scaled(0.95, 0.95, 1).rotatedAboutX(std::numbers::pi / 12);
}

Transform3D TiltingPanelPresenter::secondTransform(double pageHeight) {
    // The 0.8 comes on top of the 0.95 in firstTransform(), 0.76 together. A page 600 high is
    // shifted by -48.
    return firstTransform().translated(0, -0.08 * pageHeight, 0).scaled(0.8, 0.8, 1);
}

const std::shared_ptr<hv::View>& TiltingPanelPresenter::attachMask(hv::View& page) {
    if (!mask_) {
        mask_ = std::make_shared<hv::View>(page.bounds());
        mask_->setBackgroundColor({0, 0, 0, 0.5});
        mask_->setAlpha(0);
        mask_->setUserInteractionEnabled(false);
    }
    if (mask_->superview() != &page) page.addSubview(mask_);
    return mask_;
}

void TiltingPanelPresenter::show(hv::View& page) {
    page_ = std::static_pointer_cast<hv::View>(page.shared_from_this());
    attachMask(page);
    if (auto window = hv::Application::shared().keyWindow()) window->addSubview(panel_);
    state_ = State::Rising;
    const unsigned generation = ++generation_;
    hv::View::animate(hv::Seconds(kStepSeconds), [this] { pageTransform_ = firstTransform(); },
                      hv::guarded(this, [this, generation](bool) {
                          auto page = page_.lock();
                          // Stops here if close() or another show() came in between, or if the
                          // page, held weakly, is gone.
                          if (generation != generation_ || !page) return;
                          hv::View::animate(hv::Seconds(kStepSeconds), [&] {
                              pageTransform_ = secondTransform(page->frame().height());
                              mask_->setAlpha(0.5);
                              hv::Rect f = panel_->frame();
                              // For a page 600 high and a panel of 300 this gives y = 364.
                              panel_->setFrame(hv::Rect(f.x(), page->bounds().height() - f.height() + 64, f.width(), f.height()));
                          }, hv::guarded(this, [this, generation](bool) {
                              if (generation == generation_) state_ = State::Up;
                          }));
                      }));
}

void TiltingPanelPresenter::close() {
    // The fall is relative to the panel's current y, so a second close() would push it down by
    // another height.
    if (state_ == State::Down || state_ == State::Falling) return;
    state_ = State::Falling;
    const unsigned generation = ++generation_;
    hv::View::animate(hv::Seconds(kStepSeconds), [this] {
        if (mask_) mask_->setAlpha(0);
        hv::Rect f = panel_->frame();
        panel_->setFrame(hv::Rect(f.x(), f.y() + f.height(), f.width(), f.height()));
        pageTransform_ = firstTransform();
    }, hv::guarded(this, [this, generation](bool) {
        if (generation != generation_) return;
        hv::View::animate(hv::Seconds(kStepSeconds), [this] { pageTransform_ = Transform3D::identity(); },
                          hv::guarded(this, [this, generation](bool) {
                              if (generation != generation_) return;
                              // Taken off only after the page is flat; a show() during the fall
                              // changes generation_ and so keeps the panel on the window.
                              panel_->removeFromSuperview();
                              state_ = State::Down;
                          }));
    }));
}
