/*
 * Lays out a section's texts as buttons and keeps track of which are selected. The buttons are
 * created during layout, when their number differs from the number of texts. A tap runs
 * buttonSelected, which posts the click and then updates the selection by the section's type. A
 * pick takes two steps: the button is parked in selectingButton_ until setSelectedChoice delivers
 * a text. The grid holds its section weakly, because the section holds the grid in cachedView and
 * two strong references would keep both alive.
 */
#include "ui/menus/FilterSectionCell.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "ui/menus/FilterSection.h"

using hv::Button;
using hv::Rect;

FilterSectionCell::FilterSectionCell() = default;

FilterSectionCell::FilterSectionCell(const std::shared_ptr<FilterSection>& model, double width)
    : maxViewWidth(width), filterData_(model) {}

void FilterSectionCell::paint(Button& button, bool selected) const {
    hv::Color c = selected ? buttonHighlightColor : buttonNormalColor;
    button.setTitleColor(c);
    button.setBorderColor(c);
    button.setSelected(selected);
}

// Starts from nothing, so the selection and a waiting pick are lost too. The widths should be
// measured first; a button without one gets buttonWidth.
void FilterSectionCell::initButtons() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    selectedbuttons_.clear();
    selectingButton_.reset();
    auto model = filterData();
    if (!model) return;
    const auto& elements = model->elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        auto b = Button::buttonWithType(Button::Type::Custom);
        double w = i < widthBtnArray_.size() ? widthBtnArray_[i] : buttonWidth;
        b->setFrame(Rect(0, 0, w, static_cast<double>(buttonHeight)));
        b->setBorderWidth(1);
        b->setCornerRadius(2);
        b->titleLabel()->setFont(hv::Font::systemFontOfSize(kFontSize));
        b->setContentEdgeInsets({0, 5, 0, 5});
        b->setTitle(elements[i]);
        paint(*b, false);
        b->setTag(static_cast<int>(i));
        // A strong capture would let the button's own handler keep the button alive.
        std::weak_ptr<Button> weakButton = b;
        b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, weakButton](hv::Control&) {
            if (auto button = weakButton.lock()) buttonSelected(button);
        }));
        addSubview(b);
        buttons_.push_back(b);
    }
}

void FilterSectionCell::layoutSubviews() {
    auto model = filterData();
    std::size_t count = model ? model->elements().size() : 0;
    if (buttons_.size() != count) {
        widthBtnArray_.clear();
        for (const auto& e : model->elements())
            widthBtnArray_.push_back(hv::TextMetrics::widthOfLine(e, hv::Font::systemFontOfSize(kFontSize)) + 16);
        initButtons();
    }
    setFrame(Rect(0, 0, maxViewWidth, getEstimatedHeight()));

    double screen = hv::Screen::mainSize().width;
    double pH = static_cast<double>(paddingHorizontal), pV = static_cast<double>(paddingVertical);
    double bH = static_cast<double>(buttonHeight);
    // y is the bottom edge of the current row and x the right edge of the last button. With height
    // 25 and padding 15, y starts at 40 and the first row's top is 15; a wrap puts the next top at
    // 55 and moves y to 80.
    double x = 0, y = bH + pV;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        double w = i < widthBtnArray_.size() ? widthBtnArray_[i] : buttonWidth;
        if (x + pH + w + pH <= screen) {
            buttons_[i]->setFrame(Rect(x + pH, y - bH, w, bH));
        } else {
            buttons_[i]->setFrame(Rect(pH, y + pV, w, bH));
            y += pV + bH;
        }
        x = buttons_[i]->frame().maxX();
    }
}

// Works from the number of texts, so a height is available before any button exists. For 7 texts
// at width 320 with buttonWidth 92, horizontal padding 15, height 25, vertical padding 15 and
// bottom padding 8, 320 / 107 gives 2 per row, hence 4 rows and 4 * 40 + 8 = 168. Without texts
// only the bottom padding remains.
double FilterSectionCell::getEstimatedHeight() const {
    auto model = filterData();
    std::size_t n = model ? model->elements().size() : 0;
    double perRow = std::floor(std::floor(maxViewWidth) / (static_cast<double>(paddingHorizontal) + buttonWidth));
    // A grid narrower than one button still holds one per row.
    long k = std::max(1L, static_cast<long>(perRow));
    long rows = (static_cast<long>(n) + k - 1) / k;
    return static_cast<double>(rows * (buttonHeight + paddingVertical) + paddingBottom);
}

void FilterSectionCell::removeSelected(const Button* button) {
    std::erase_if(selectedbuttons_, [button](const auto& b) { return b.get() == button; });
}

void FilterSectionCell::buttonSelected(const std::shared_ptr<Button>& button) {
    auto model = filterData();
    if (!model) return;
    model->clickedButtonText = button->titleForState(hv::ControlState::Normal).value_or("");
    // Posted before the switch below changes the selection, and for every type, pick sections
    // included.
    hv::NotificationCenter::defaultCenter().post(kButtonClicked, model);
    switch (model->type) {
        case FilterSection::Single:
            if (button->isSelected()) {
                paint(*button, false);
                removeSelected(button.get());
            } else {
                // A single choice clears the earlier button before marking the new one; tapping
                // the marked button again leaves none selected.
                for (auto& b : selectedbuttons_) paint(*b, false);
                selectedbuttons_.clear();
                paint(*button, true);
                selectedbuttons_.push_back(button);
            }
            break;
        case FilterSection::Multiple:
            if (button->isSelected()) {
                paint(*button, false);
                removeSelected(button.get());
            } else {
                paint(*button, true);
                selectedbuttons_.push_back(button);
            }
            break;
        case FilterSection::Pick:
            if (!button->isSelected()) {
                // Must be set before the post, since the panel ignores a pick from a grid with no
                // waiting button.
                selectingButton_ = button;
                hv::NotificationCenter::defaultCenter().post(kPickItem, model->tag);
            } else {
                paint(*button, false);
                button->setTitle("+");
                removeSelected(button.get());
            }
            break;
        default:
            break;
    }
}

// The button counts as selected only from here on, so a pick that is never completed adds nothing
// to the result.
void FilterSectionCell::setSelectedChoice(const std::string& text) {
    if (!selectingButton_) return;
    selectingButton_->setTitle(text);
    paint(*selectingButton_, true);
    selectedbuttons_.push_back(selectingButton_);
    selectingButton_.reset();
}

// Reads the titles, which for a pick button is the picked text and not the section's original
// element.
std::vector<std::string> FilterSectionCell::getSelectedValues() const {
    std::vector<std::string> out;
    for (const auto& b : selectedbuttons_) out.push_back(b->titleForState(hv::ControlState::Normal).value_or(""));
    return out;
}
