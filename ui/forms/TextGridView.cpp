/*
 * Turns a data source into a grid of buttons, once, when the view first enters a superview; the
 * source has to be set by then. `buildCells` asks it for counts, sizes, colours, texts and
 * actions, lays the cells left to right and top down, then fits its own frame around them and the
 * optional footer. A cell's tag encodes its row and column: `itemAtColumn` finds a cell by it, and
 * `cellTapped` decodes it to tell the delegate which cell was pressed.
 */
#include "ui/forms/TextGridView.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "ui/forms/CellImages.h"
#include "ui/forms/TextGridBuilder.h"

using hv::Button;
using hv::Color;
using hv::Rect;

void TextGridView::setDataSource(const std::shared_ptr<TextGridViewDataSource>& source) {
    dataSource_ = source;
    if (auto b = std::dynamic_pointer_cast<TextGridBuilder>(source)) builder_ = b;
}

std::shared_ptr<Button> TextGridView::itemAtColumn(long column, long row) {
    // Row 2, column 3 has the tag kTagBase + 203. Columns have to stay within 0 to 99 for a tag to
    // name one cell.
    return std::dynamic_pointer_cast<Button>(viewWithTag(static_cast<int>(kTagBase + 100 * row + column)));
}

Color TextGridView::colorWithHexString(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string s = text.substr(b, e - b);
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s.size() < 6) return Color::clear();
    if (s.rfind("0X", 0) == 0) s.erase(0, 2);
    if (s.rfind("#", 0) == 0) s.erase(0, 1);
    // Exactly six hex digits must remain once the prefix is cut, so "0x12ab" ends as clear; the
    // check also keeps std::stoi below from throwing.
    if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return Color::clear();
    auto pair = [&](int i) { return std::stoi(s.substr(i, 2), nullptr, 16); };
    // "#f7fbff" gives 247, 251, 255.
    return Color::rgb(pair(0), pair(2), pair(4));
}

void TextGridView::willMoveToSuperview(hv::View* newSuperview) {
    hv::View::willMoveToSuperview(newSuperview);
    if (newSuperview && !built_) buildCells();
}

void TextGridView::buildCells() {
    // Set before the source is asked, so an absent or empty source counts as built too, and moving
    // the view later adds no second set of cells.
    built_ = true;
    auto source = dataSource();
    long rows = source ? source->numberOfRowsInFormView(*this) : 0;
    if (rows < 1) {
        setFrame(Rect(frame().x(), frame().y(), 0, 0));
        return;
    }
    long columns = source->formViewColumnsInRow(*this);
    Color border = Color{0.9, 0.9, 0.9, 1};
    double x = 0, y = 0;
    for (long r = 0; r < rows; ++r) {
        double h = source->formViewHeightForRow(*this, r).value_or(kDefaultRowHeight);
        x = 0;
        for (long c = 0; c < columns; ++c) {
            double w = source->formViewWidthForColumn(*this, c);
            auto cell = Button::buttonWithType(Button::Type::Custom);
            cell->setFrame(Rect(x, y, w, h));

            // Row 0 has the title shade and later rows alternate between odd and even; a colour
            // from the source replaces either.
            Color background = colorWithHexString(r == 0 ? "dce6f3" : r % 2 ? "f7fbff" : "f0f7fe");
            if (auto custom = source->formViewColorOfColumn(*this, c, r)) background = *custom;
            cell->setBackgroundColor(background);
            // The pressed cell shows its colour fainter.
            auto plain = CellImages::imageFromColor(background);
            cell->setBackgroundImage(plain);
            if (plain) cell->setBackgroundImage(CellImages::imageByApplyingAlpha(*plain, 0.4), hv::ControlState::Highlighted);

            // Asked again for each cell; the last answer stays in `border` for the footer and the
            // outer frame.
            border = source->formViewBorderColor(*this).value_or(Color{0.9, 0.9, 0.9, 1});
            cell->setBorderColor(border);
            cell->setBorderWidth(0.5);

            bool action = source->formViewAddActionForColumn(*this, c, r);
            Color text = action ? colorWithHexString("3e98b5") : Color::rgb(75, 55, 39);
            if (auto custom = source->formViewContentColorOfColumn(*this, c, r)) text = *custom;
            cell->setTitleColor(text);
            cell->setTitleColor(Color{text.r, text.g, text.b, 0.4}, hv::ControlState::Highlighted);

            std::string title = source->formViewTextForColumn(*this, c, r);
            cell->setTitle(title);
            hv::Font font = source->formViewFontOfContent(*this).value_or(hv::Font::systemFontOfSize(12));
            cell->titleLabel()->setFont(font);

            double t = hv::TextMetrics::widthOfLine(title, font);
            // The insets leave just the title's width: with w 100, margin 10 and a title 30 wide,
            // mode 1 puts 10 left and 60 right, mode 2 the reverse.
            if (mode_ == 1) cell->setTitleEdgeInsets({0, margin_, 0, w - margin_ - t});
            else if (mode_ == 2) cell->setTitleEdgeInsets({0, w - margin_ - t, 0, margin_});

            cell->setTag(static_cast<int>(kTagBase + 100 * r + c));
            addSubview(cell);
            if (action) {
                cell->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& sender) {
                                    cellTapped(static_cast<Button&>(sender));
                                }));
            } else {
                cell->setUserInteractionEnabled(false);
            }
            x += w;
        }
        y += h;
    }
    // Column widths do not depend on the row, so x after the last row is the width of the whole
    // grid.
    setFrame(Rect(frame().x(), frame().y(), x, y));

    if (auto footer = source->formViewViewForFooter(*this)) {
        footer->setBorderColor(border);
        footer->setBorderWidth(0.5);
        // Relies on the frame set just above: under rows 100 high in total, a footer 30 high sits
        // at y 100 and the frame then grows to 130.
        footer->setFrame(Rect(0, frame().height(), frame().width(), footer->frame().height()));
        addSubview(footer);
        setFrame(Rect(frame().x(), frame().y(), frame().width(), frame().height() + footer->frame().height()));
    }
    setBorderColor(border);
    setBorderWidth(thickBorder ? 2 : 1);
}

void TextGridView::cellTapped(const Button& cell) {
    // Undoes the tag: 203 above kTagBase gives row 203 / 100 = 2 and column 203 - 200 = 3.
    long row = (cell.tag() - kTagBase) / 100;
    long column = cell.tag() - kTagBase - 100 * row;
    if (auto d = delegate()) d->formViewDidSelectColumn(*this, column, row);
}
