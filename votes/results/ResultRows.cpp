/*
 * Supplies wrapping labels, emptied cells and text heights to the result tables. Callers measure
 * with `calString` and pass the result to `label` as its height, so both must keep the same width,
 * the screen's less 20.
 */
#include "votes/results/ResultRows.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "votes/records/PaperText.h"

std::shared_ptr<hv::Label> ResultRows::label(double y, const std::string& text, double size, double height,
                                             std::optional<hv::Color> color) {
    const double W = hv::Screen::mainSize().width;
    auto label = std::make_shared<hv::Label>(hv::Rect(10, y, W - 20, height));
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setNumberOfLines(0);
    if (color) label->setTextColor(*color);
    label->setText(text);
    return label;
}

std::shared_ptr<hv::TableViewCell> ResultRows::emptyCell(hv::TableView& table) {
    // The cast gives null when nothing was dequeued or the cell is of another type; a new cell is
    // made in either case.
    auto cell = std::dynamic_pointer_cast<hv::TableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kCellIdentifier);
    cell->setBackgroundColor(hv::Color{1, 1, 1, 0.8});
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    // A reused cell shows only what is built for its own row.
    for (const auto& part : std::vector<hv::ViewPtr>(cell->contentView()->subviews())) part->removeFromSuperview();
    return cell;
}

double ResultRows::calString(const std::string& text, bool isTitle) {
    // The floor of 21 keeps room for one line, even for an empty text, so captions and values
    // below never collapse onto each other.
    return std::max(21.0, PaperText::height(text, PaperText::screenWidth() - 20, isTitle ? 17 : 14));
}
