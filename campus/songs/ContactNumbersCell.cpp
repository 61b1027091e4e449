/*
 * Builds a cell with two right-aligned number fields, each with a thin grey line below it. The
 * constructor only creates the views; layoutSubviews places them from the cell's current width, so
 * they follow a resize.
 */
#include "campus/songs/ContactNumbersCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

ContactNumbersCell::ContactNumbersCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    phoneNoF = std::make_shared<hv::TextField>();
    phoneNoF->setAccessibilityLabel("手機號");
    shortNoF = std::make_shared<hv::TextField>();
    shortNoF->setAccessibilityLabel("短號");
    for (const auto& field : {phoneNoF, shortNoF}) {
        field->setTextAlignment(hv::TextAlignment::Right);
        contentView()->addSubview(field);
    }
    line1 = std::make_shared<hv::View>();
    line2 = std::make_shared<hv::View>();
    for (const auto& line : {line1, line2}) {
        line->setBackgroundColor(hv::Color::rgb(220, 220, 220));
        contentView()->addSubview(line);
    }
}

std::shared_ptr<ContactNumbersCell> ContactNumbersCell::personalContactNoCellWithTableView(hv::TableView& table) {
    // The cast gives null both when no cell waits for reuse and when the waiting one is of another
    // type; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<ContactNumbersCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ContactNumbersCell>();
}

void ContactNumbersCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const double W = bounds().width();
    // At a width of 320 the fields run from 100 to 305 and the lines from 15 to 305, leaving 15 on
    // the right. The last line ends at 81, so the row needs that height.
    phoneNoF->setFrame(hv::Rect(100, 0, W - 115, 40));
    line1->setFrame(hv::Rect(15, 40, W - 30, 1));
    shortNoF->setFrame(hv::Rect(100, 41, W - 115, 39));
    line2->setFrame(hv::Rect(15, 80, W - 30, 1));
}
