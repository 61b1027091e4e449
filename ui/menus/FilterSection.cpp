/*
 * Creates filter sections, builds the button grid that fits a section's style, and reads the
 * selection back from that grid.
 */
#include "ui/menus/FilterSection.h"

#include "ui/menus/FilterSectionCell.h"

std::shared_ptr<FilterSection> FilterSection::initElement(std::vector<std::string> elements, long type) {
    auto model = std::make_shared<FilterSection>(std::move(elements));
    model->type = type;
    return model;
}

// The section must be owned by a shared_ptr for shared_from_this to work. The caller stores the
// grid in cachedView; a style other than 0 or 1 keeps the grid's default measures.
std::shared_ptr<FilterSectionCell> FilterSection::getCustomeViewofWidth(double width) {
    auto cell = hv::View::make<FilterSectionCell>(shared_from_this(), width);
    if (style == 0) {
        cell->buttonHeight = 25;
        cell->paddingHorizontal = 15;
        cell->paddingVertical = 15;
        cell->paddingBottom = 8;
    } else if (style == 1) {
        cell->buttonWidth = 100;
        cell->buttonHeight = 30;
        cell->paddingHorizontal = 8;
        cell->buttonNormalColor = cell->buttonHighlightColor = hv::Color::rgb(0x00, 0x94, 0xC6);
    }
    return cell;
}

// Empty until a grid has been cached.
std::vector<std::string> FilterSection::getFilterResult() const {
    return cachedView ? cachedView->getSelectedValues() : std::vector<std::string>{};
}
