/*
 * Builds the two kinds of row on the mobile-number screens around one text field that carries its
 * own caption on the left. The constructor lays out the field, and mobileCell then sets it up by
 * tag.
 */
#include "profile/mobile/MobileCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/fields/FormTextField.h"

MobileCell::MobileCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    const double width = hv::Screen::mainSize().width;
    setFrame(hv::Rect(0, 0, width, 44));
    name = std::make_shared<hv::Label>();
    // The label stays hidden because the field's left text is the caption that people see.
    name->setHidden(true);
    // Margins are 15 at each side and 7 above and below: on a width of 375 the field is 345 wide,
    // and 7 + 30 + 7 fills the 44 of the row.
    desc = std::make_shared<FormTextField>(hv::Rect(15, 7, width - 30, 30));
    contentView()->addSubview(name);
    contentView()->addSubview(desc);
}

std::shared_ptr<MobileCell> MobileCell::mobileCell(int tag, const std::string& leftText,
                                                   std::weak_ptr<hv::TextFieldDelegate> delegate) {
    auto cell = std::make_shared<MobileCell>();
    cell->desc->setTag(tag);
    cell->desc->setLeftText(leftText);
    cell->desc->setLeftLabelFont(hv::Font::systemFontOfSize(17));
    cell->desc->setTextAlignment(hv::TextAlignment::Right);
    cell->desc->setDelegate(std::move(delegate));
    // Every tag other than kCountryTag gets the new-number setup.
    if (tag == kCountryTag) {
        cell->desc->setText(kCountryText);
    } else {
        cell->desc->setPlaceholder("請輸入新手機號");
        cell->desc->setAccessibilityIdentifier("newMobileField");
    }
    return cell;
}
