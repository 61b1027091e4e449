/*
 * Lays out a grid of item buttons and a close button over a host view, and reports the chosen item
 * through a closure. The buttons are built on the first showing, once the menu has the host's
 * size, and kept for later ones. Button presses go to selectItemAtIndex or dismiss, and being
 * shown simply means having a superview.
 */
#include "platform/ui/PopMenu.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace hv {

PopMenu::PopMenu(std::vector<PopMenuItem> items, ViewPtr topView, std::vector<std::string> sounds, Selection onSelect)
    : items_(std::move(items)), topView_(std::move(topView)), sounds_(std::move(sounds)),
      onSelect_(std::move(onSelect)) {
    setBackgroundColor(Color::rgb(255, 255, 255, 0.95));
}

void PopMenu::build() {
    // The close button is checked too, because a menu without items has no item buttons to show
    // that it was built.
    if (!buttons_.empty() || closeButton_) return;
    const double width = frame().size.width;
    const double cell = width / kColumns;
    double top = 0;
    if (topView_) {
        addSubview(topView_);
        top = topView_->frame().maxY() + 10;
    }
    // The menu owns its buttons and they own these closures, so a strong pointer here would form a
    // cycle and keep the menu alive forever.
    std::weak_ptr<PopMenu> weak = std::static_pointer_cast<PopMenu>(shared_from_this());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto b = Button::buttonWithType(Button::Type::Custom);
        b->setTitle(items_[i].title);
        if (!items_[i].imageName.empty()) b->setImage(Image::named(items_[i].imageName));
        b->setTitleColor(Color::gray());
        // With a width of 300 a cell is 100 wide, so item 4 lands in column 1 of row 1, at x 100
        // and y top + 100.
        b->setFrame({static_cast<double>(i % kColumns) * cell, top + static_cast<double>(i / kColumns) * 100, cell, 100});
        b->addTarget(ControlEvent::TouchUpInside, [weak, i](Control&) {
            if (auto self = weak.lock()) self->selectItemAtIndex(i);
        });
        addSubview(b);
        buttons_.push_back(b);
    }
    closeButton_ = Button::buttonWithType(Button::Type::Custom);
    closeButton_->setTitle("✕");
    closeButton_->setTitleColor(Color::gray());
    closeButton_->setAccessibilityIdentifier("popMenuClose");
    closeButton_->setFrame({width / 2 - 22, frame().size.height - 60, 44, 44});
    closeButton_->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock()) self->dismiss();
    });
    addSubview(closeButton_);
}

void PopMenu::showInView(const ViewPtr& host) {
    if (!host || isShown()) return;
    // The frame must be set before build, which reads its width and height.
    setFrame(host->bounds());
    build();
    host->addSubview(shared_from_this());
    // The spring: the items start below their places and settle.
    for (auto& b : buttons_) {
        auto f = b->frame();
        b->setFrame({f.origin.x, f.origin.y + f.size.height, f.size.width, f.size.height});
    }
    // The closure shares ownership of the buttons, and moves each one up by the same height it was
    // lowered above, back to its grid place.
    auto buttons = buttons_;
    View::animate(Seconds(kSpringDuration), [buttons] {
        for (auto& b : buttons) {
            auto f = b->frame();
            b->setFrame({f.origin.x, f.origin.y - f.size.height, f.size.width, f.size.height});
        }
    });
}

bool PopMenu::selectItemAtIndex(std::size_t index) {
    if (!isShown() || index >= items_.size()) return false;
    auto keep = shared_from_this();  // the closure may drop the last other owner
    // The closure runs while the menu is still shown; if it dismisses the menu itself, the dismiss
    // below does nothing.
    if (onSelect_) onSelect_(items_[index], index);
    dismiss();
    return true;
}

void PopMenu::dismiss() {
    if (isShown()) removeFromSuperview();
}

bool PopMenu::handleTap() {
    dismiss();
    return true;
}

}  // namespace hv
