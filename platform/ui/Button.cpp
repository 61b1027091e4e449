/*
 * Keeps a button's title, colour and images per control state and mirrors the current ones into a
 * child label and image view. Changing a value or a state flag runs refresh, which updates the
 * children and requests layout; layoutSubviews then places them. A held touch runs from press to
 * either releaseInside or slideOff, with the highlighted flag as the only record that it is under
 * way.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace hv {

Button::Button(Type type) : type_(type) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFontOfSize(type == Type::System ? 15 : 18));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    imageView_ = std::make_shared<ImageView>();
    // Needs both children to exist, as it dereferences them. No title or image is set yet, so
    // neither is added to the tree here.
    refresh();
}

std::shared_ptr<Button> Button::buttonWithType(Type type) { return std::make_shared<Button>(type); }

// Matches the whole state value: a combination of flags finds only an entry stored for exactly
// that combination, not one for a single flag, and otherwise falls back to Normal.
template <class T>
std::optional<T> Button::lookup(const std::map<ControlState, T>& m, ControlState s) {
    if (auto it = m.find(s); it != m.end()) return it->second;
    if (auto it = m.find(ControlState::Normal); it != m.end()) return it->second;
    return std::nullopt;
}

// No value removes the entry, so the state shows the Normal title again; an empty string is stored
// and blanks the title for that state.
void Button::setTitle(std::optional<std::string> title, ControlState state) {
    if (title) titles_[state] = std::move(*title);
    else titles_.erase(state);
    refresh();
}

std::optional<std::string> Button::titleForState(ControlState state) const { return lookup(titles_, state); }

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
    if (color) titleColors_[state] = *color;
    else titleColors_.erase(state);
    refresh();
}

Color Button::titleColorForState(ControlState state) const {
    // A colour set for Normal is found here for other states too, so the grey for disabled buttons
    // applies only when neither entry exists.
    if (auto c = lookup(titleColors_, state)) return *c;
    // Defaults: a system button is drawn in the tint colour (grey when disabled),
    // a custom button in white.
    if (type_ == Type::Custom) return Color::white();
    // Tests the single bit, so Disabled combined with other flags is grey as well.
    if (std::uint32_t(state) & std::uint32_t(ControlState::Disabled)) return Color::gray();
    return tintColor();
}

void Button::setImage(ImagePtr image, ControlState state) {
    // A null image removes the entry, so the maps never hold null and the state falls back to
    // Normal.
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
    refresh();
}

ImagePtr Button::imageForState(ControlState state) const { return lookup(images_, state).value_or(nullptr); }

void Button::setBackgroundImage(ImagePtr image, ControlState state) {
    if (image) backgrounds_[state] = std::move(image);
    else backgrounds_.erase(state);
    refresh();
}

ImagePtr Button::backgroundImageForState(ControlState state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

std::string Button::currentTitle() const { return titleForState(state()).value_or(std::string()); }

// In these three setters the base class must store the flag first, because refresh reads state().
void Button::setEnabled(bool e) { Control::setEnabled(e); refresh(); }
void Button::setSelected(bool s) { Control::setSelected(s); refresh(); }
void Button::setHighlighted(bool h) { Control::setHighlighted(h); refresh(); }

// The title label and image view join the button only once they have content, so
// an image-only button has no empty label in its tree.
void Button::refresh() {
    auto title = currentTitle();
    titleLabel_->setText(title);
    titleLabel_->setTextColor(currentTitleColor());
    imageView_->setImage(currentImage());
    // The superview test keeps a child from being added again on each refresh. A child whose
    // content goes away later stays in the tree.
    if (!title.empty() && titleLabel_->superview() != this) addSubview(titleLabel_);
    if (imageView_->image() && imageView_->superview() != this) addSubview(imageView_);
    setNeedsLayout();
}

bool Button::handleTap() {
    if (!isEnabled()) return false;
    // A plain tap neither highlights the button nor sends TouchDown.
    sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

bool Button::press() {
    if (!isActionable()) return false;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

bool Button::releaseInside() {
    if (!isHighlighted()) return false;
    // Cleared before the event goes out, so a handler that calls releaseInside or slideOff again
    // gets false.
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

bool Button::slideOff() {
    if (!isHighlighted()) return false;
    // With the highlight gone, a later releaseInside returns false and sends no TouchUpInside.
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchDragExit);
    return true;
}

// The offered size is ignored. Widths add up and the larger height counts: a 40x18 title, a 20x20
// image and content insets of 10 at the sides and 5 above and below give 80x30. Title and image
// insets do not count.
Size Button::sizeThatFits(Size) const {
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({0, 0});
    Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    double w = title.width + image.width + contentInsets_.left + contentInsets_.right;
    double h = std::max(title.height, image.height) + contentInsets_.top + contentInsets_.bottom;
    // A system button is at least 30 high, so a content height of 18 becomes 30.
    if (type_ == Type::System) h = std::max(h, 30.0);
    return {w, h};
}

void Button::layoutSubviews() {
    // Image then title, centred together in the content area.
    Rect b = bounds();
    double cx = contentInsets_.left, cy = contentInsets_.top;
    double cw = b.width() - contentInsets_.left - contentInsets_.right;
    double ch = b.height() - contentInsets_.top - contentInsets_.bottom;
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({0, 0});
    // The title gives way to the image: with a content width of 100, an image 30 wide and a title
    // of 90, the title shrinks to 70. The inner maximum keeps its width from going negative when
    // the image alone is too wide.
    title.width = std::min(title.width, std::max(0.0, cw - (imageView_->image() ? imageView_->image()->size().width : 0)));
    Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    // With a content width of 100, a title of 40 and an image of 20, the pair starts 20 into the
    // content area and the title 40 into it.
    double x = cx + (cw - title.width - image.width) / 2;
    // Insets only shift a child by the difference of opposite sides and never resize it: left 8
    // and right 0 move it 8 to the right, equal values cancel out.
    imageView_->setFrame(Rect(x + imageInsets_.left - imageInsets_.right, cy + (ch - image.height) / 2 + imageInsets_.top - imageInsets_.bottom,
                              image.width, image.height));
    titleLabel_->setFrame(Rect(x + image.width + titleInsets_.left - titleInsets_.right,
                               cy + (ch - title.height) / 2 + titleInsets_.top - titleInsets_.bottom, title.width, title.height));
}

}  // namespace hv
