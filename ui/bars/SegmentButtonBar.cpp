/*
 * Lays out equally wide buttons and keeps one of them looking chosen. Loading titles or images
 * removes the old row and builds a new one; a tap then goes through select() and on to the
 * delegate, while a choice made by code stops at select(). Type, font and underline settings are
 * read while titles are loaded, so they must be set before that. Sizes come from the frame given
 * to the constructor.
 */
#include "ui/bars/SegmentButtonBar.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
constexpr int kFirstTag = 10;
constexpr double kSlide = 0.3;
}  // namespace

SegmentButtonBar::SegmentButtonBar(hv::Rect frame) : hv::View(frame), storedFrame_(frame) {}

void SegmentButtonBar::clear() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    if (line_) line_->removeFromSuperview();
    line_.reset();
}

std::shared_ptr<hv::Button> SegmentButtonBar::makeButton(std::size_t i, std::size_t n, double height, bool system) {
    // With a width of 300 and three buttons, each is 100 wide and they start at 0, 100 and 200.
    double w = storedFrame_.width() / static_cast<double>(n);
    auto b = hv::Button::buttonWithType(system ? hv::Button::Type::System : hv::Button::Type::Custom);
    b->setFrame({static_cast<double>(i) * w, 0, w, height});
    b->setTag(kFirstTag + static_cast<int>(i));
    b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, i](hv::Control&) {
                     // The look changes first, so the delegate finds the new choice in place.
                     // Tapping the chosen button again reports it again.
                     select(i);
                     if (auto d = delegate.lock()) d->hVSegmentView(*this, i);
                 }));
    addSubview(b);
    buttons_.push_back(b);
    return b;
}

void SegmentButtonBar::loadTitleArray(std::vector<std::string> titles) {
    titleArray_ = std::move(titles);
    // For other types the titles are stored but the existing buttons stay as they are.
    if (type != 1 && type != 2) return;
    clear();
    std::size_t n = titleArray_.size();
    // Leaves the bar empty and keeps the division by n below from meeting zero.
    if (n == 0) return;
    double W = storedFrame_.width(), H = storedFrame_.height();
    if (type == 1) {
        double bw = W / static_cast<double>(n);
        // A fixed underline is centred under the first button: with 100-wide buttons and a
        // linWidth of 40 it starts at 30.
        line_ = std::make_shared<hv::View>(linWidth ? hv::Rect((bw - *linWidth) * 0.5, H - 2, *linWidth, 2)
                                                    : hv::Rect(0, H - 2, bw, 2));
        line_->setBackgroundColor(linColor);
        addSubview(line_);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Type 1 buttons stop 2 short of the bottom to leave room for the underline.
        auto b = makeButton(i, n, type == 2 ? H : H - 2, true);
        b->setTitle(titleArray_[i]);
        b->titleLabel()->setFont(textFont);
        bool first = i == 0;
        b->setTitleColor(first ? selectedTextColor() : textNormalColor);
        // The chosen title's colour is what a person reads as chosen; a screen reader says it.
        b->setSelected(first);
        if (type == 2) b->setBackgroundColor(first ? backgroundSeletedColor : backgroundNormalColor);
    }
}

void SegmentButtonBar::loadNormalImage(std::vector<std::string> normal, std::vector<std::string> selected) {
    normalImages_ = std::move(normal);
    selectedImages_ = std::move(selected);
    clear();
    std::size_t n = normalImages_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto b = makeButton(i, n, storedFrame_.height() - 2, false);
        b->setImage(hv::Image::named(normalImages_[i]));
        // The selected list may be shorter than the normal one; buttons past its end get just
        // their normal image.
        if (i < selectedImages_.size())
            b->setImage(hv::Image::named(selectedImages_[i]), hv::ControlState::Selected);
    }
}

void SegmentButtonBar::select(std::size_t index) {
    // Also covers a bar that has no buttons yet.
    if (index >= buttons_.size()) return;
    auto& chosen = buttons_[index];
    // Image buttons show the choice through their selected state alone, so colours and underline
    // are left out.
    if (type == 3 || !normalImages_.empty()) {
        for (auto& b : buttons_) b->setSelected(b == chosen);
        return;
    }
    if (type == 1 && line_) {
        hv::Rect bf = chosen->frame(), lf = line_->frame();
        // Same centring as at load: a button at 100, 100 wide, puts a 40-wide underline at 130.
        hv::Rect to = linWidth ? hv::Rect(bf.x() + (bf.width() - *linWidth) * 0.5, lf.y(), *linWidth, 2)
                               : hv::Rect(bf.x(), lf.y(), lf.width(), 2);
        hv::View::animate(hv::Seconds(kSlide), [&] { line_->setFrame(to); });
    }
    for (auto& b : buttons_) {
        bool on = b == chosen;
        b->setTitleColor(on ? selectedTextColor() : textNormalColor);
        b->setSelected(on);
        if (type == 2) b->setBackgroundColor(on ? backgroundSeletedColor : backgroundNormalColor);
    }
}

void SegmentButtonBar::selectedSegmentIndex(std::size_t index, const std::function<void()>& action) {
    // An index out of range changes nothing, yet the action still runs.
    select(index);
    if (action) action();
}
