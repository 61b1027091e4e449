/*
 * Builds the cells of a form's own part and places captions and values in them by one set of
 * columns. A caller either makes a row and adds lines at a y it picks, or lets stack do both and
 * advance y itself. Frames are computed from the screen width at the time of the call, so a row
 * built earlier keeps its width until it is framed again.
 */
#include "forms/views/CaptionedRows.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/fields/FormTextField.h"

namespace {
double screenWidth() { return hv::Screen::mainSize().width; }
}  // namespace

std::shared_ptr<hv::TableViewCell> CaptionedRows::row(double height) {
    auto cell = std::make_shared<hv::TableViewCell>();
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    setHeight(*cell, height);
    return cell;
}

// Hiding the content view instead of emptying it keeps the lines and their frames, so a later
// positive height brings them back.
void CaptionedRows::setHeight(hv::TableViewCell& row, double height) {
    row.setFrame(hv::Rect(0, 0, screenWidth(), height));
    row.contentView()->setHidden(height <= 0);
}

std::shared_ptr<hv::Label> CaptionedRows::label(const std::string& text) const {
    auto label = std::make_shared<hv::Label>();
    if (columns_.fontSize > 0) label->setFont(hv::Font::systemFontOfSize(columns_.fontSize));
    label->setText(text);
    return label;
}

std::shared_ptr<hv::Label> CaptionedRows::valueLabel() const {
    auto value = label("");
    const Columns& c = columns_;
    value->setFrame(hv::Rect(c.valueLeft, 0, screenWidth() - c.valueLeft - c.rightInset, c.lineHeight));
    if (c.valueRight) value->setTextAlignment(hv::TextAlignment::Right);
    return value;
}

std::shared_ptr<hv::Label> CaptionedRows::line(hv::TableViewCell& row, double y, const std::string& caption) const {
    auto value = valueLabel();
    // This overload stretches an uncaptioned value from captionLeft, so the frame is set again
    // afterwards: with the default columns on a 375 wide screen the width is 345, less 115 - 15 =
    // 100, which leaves 245 starting at 115.
    line(row, y, caption, value);
    // A value label keeps its column whether or not a caption stands beside it.
    if (caption.empty()) value->setFrame(hv::Rect(columns_.valueLeft, y, value->frame().width() - (columns_.valueLeft - columns_.captionLeft), columns_.lineHeight));
    return value;
}

void CaptionedRows::line(hv::TableViewCell& row, double y, const std::string& caption,
                         const std::shared_ptr<hv::View>& value) const {
    const Columns& c = columns_;
    double h = c.lineHeight, w = screenWidth();
    if (!caption.empty()) {
        auto captionLabel = label(caption);
        captionLabel->setFrame(hv::Rect(c.captionLeft, y, c.captionWidth, h));
        row.contentView()->addSubview(captionLabel);
        value->setFrame(hv::Rect(c.valueLeft, y, w - c.valueLeft - c.rightInset, h));
    } else {
        value->setFrame(hv::Rect(c.captionLeft, y, w - c.captionLeft - c.rightInset, h));
    }
    row.contentView()->addSubview(value);
}

std::shared_ptr<FormTextField> CaptionedRows::field(hv::TableViewCell& row, double y, const std::string& caption,
                                                    double captionWidth, double captionHeight, double height) const {
    const Columns& c = columns_;
    auto field = std::make_shared<FormTextField>(hv::Rect(c.captionLeft, y, screenWidth() - c.captionLeft - c.rightInset, height));
    // The caption belongs to the field, so the columns' captionWidth and fontSize play no part
    // here.
    field->setLeftText(caption);
    field->setLabelSize(captionWidth, captionHeight);
    row.contentView()->addSubview(field);
    return field;
}

std::shared_ptr<hv::TableViewCell> CaptionedRows::stack(const std::vector<Line>& lines, double top, double extra) const {
    double y = top;
    // The extra height stays free below the last line: three lines of 44 with top 10 and extra 6
    // give a row of 148, with lines at 10, 54 and 98.
    auto cell = row(top + columns_.lineHeight * double(lines.size()) + extra);
    for (const auto& [caption, value] : lines) {
        line(*cell, y, caption, value);
        y += columns_.lineHeight;
    }
    return cell;
}
