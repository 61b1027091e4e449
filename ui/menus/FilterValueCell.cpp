/*
 * Draws a row of up to three value buttons and reports taps by their position in the row. The row
 * keeps no record of the choice: configure sets the texts and the mark afresh each time, and a tap
 * only calls onTap. Changing the mark after a tap is therefore up to the owner, through another
 * configure.
 */
#include "ui/menus/FilterValueCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
const hv::Color kPlainGrey = hv::Color::rgb(242, 242, 242);
const hv::Color kChosenOrange = hv::Color::rgb(255, 132, 28, 0.5);
constexpr double kValueInset = 10;
}  // namespace

FilterValueCell::FilterValueCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    for (std::size_t i = 0; i < kPerRow; ++i) {
        auto button = hv::Button::buttonWithType(hv::Button::Type::Custom);
        btnCirccel(*button);
        // The buttons live and go with the row (no shared owner exists yet to guard by).
        button->addTarget(hv::ControlEvent::TouchUpInside, [this, i](hv::Control&) {
            // onTap is read at the time of the tap, so it can be set or replaced after
            // construction; while it is empty, taps do nothing.
            if (onTap) onTap(i);
        });
        contentView()->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    layoutSubviews();
}

void FilterValueCell::btnCirccel(hv::Button& button) {
    button.setBackgroundColor(kPlainGrey);
    button.setBorderWidth(1);
    button.setBorderColor(kPlainGrey);
    button.setCornerRadius(5);
    button.setTitleColor(hv::Color::black());
    button.titleLabel()->setNumberOfLines(0);
    button.titleLabel()->setTextAlignment(hv::TextAlignment::Center);
}

void FilterValueCell::setIsSelected(hv::Button& button, bool selected) {
    button.setSelected(selected);
    button.setBackgroundColor(selected ? kChosenOrange : kPlainGrey);
}

// Values beyond the third are ignored. Buttons without a value are hidden, emptied and unmarked,
// so a reused row keeps nothing of its former content.
void FilterValueCell::configure(const std::vector<std::string>& values, std::optional<std::size_t> chosen) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto& button = *buttons_[i];
        button.setHidden(i >= values.size());
        button.setTitle(i < values.size() ? values[i] : std::string());
        // Marked exactly when its value is the chosen one, whatever the row showed before.
        setIsSelected(button, chosen && *chosen == i && i < values.size());
    }
}

// False for an index out of range or a hidden button.
bool FilterValueCell::isMarked(std::size_t index) const {
    return index < buttons_.size() && !buttons_[index]->isHidden() && buttons_[index]->isSelected();
}

void FilterValueCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    // At width 300 the gap is (300 - 20 - 258) / 2 = 11, so the buttons start at 10, 107 and 204
    // and the last ends at 290. Below 278 the gap stays 0 instead of letting the buttons overlap.
    const double width = contentView()->bounds().width();
    // Three buttons of 86 points in a row, the room left shared between them.
    double gap = (width - 2 * kValueInset - kPerRow * kButtonWidth) / double(kPerRow - 1);
    if (gap < 0) gap = 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame(hv::Rect(kValueInset + double(i) * (kButtonWidth + gap), 5, kButtonWidth, kButtonHeight));
}
