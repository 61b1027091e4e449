/*
 * Shows one member as two labels side by side, made once in the constructor and filled anew by
 * fill. Rows come from cellWithTableView, which reuses a spare cell where the table has one.
 */
#include "union/clubs/MemberIdentifierCell.h"

#include "platform/foundation/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "union/clubs/UnionMember.h"

MemberIdentifierCell::MemberIdentifierCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double width = hv::Screen::mainSize().width;
    empNo = std::make_shared<hv::Label>();
    empNo->setFrame(hv::Rect(15, 7, 110, 30));
    empName = std::make_shared<hv::Label>();
    // Ends 15 short of the right edge: on a screen 375 wide it starts at 130, is 230 wide and
    // stops at 360.
    empName->setFrame(hv::Rect(130, 7, width - 145, 30));
    contentView()->addSubview(empNo);
    contentView()->addSubview(empName);
}

std::shared_ptr<MemberIdentifierCell> MemberIdentifierCell::cellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<MemberIdentifierCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<MemberIdentifierCell>();
}

void MemberIdentifierCell::fill(const UnionMember& member) {
    const bool officer = member.isOfficer();
    const hv::Color colour = officer ? hv::Color::red() : hv::Color::black();
    const hv::Font font = hv::Font::systemFontOfSize(officer ? 17 : 15);
    empNo->setText(member.number());
    empName->setText(officer ? hv::format("%@(%@)", member.name(), member.empRole) : member.name());
    for (const auto& label : {empNo, empName}) {
        // Set for ordinary members too, since a reused row may still carry an officer's red and
        // larger font.
        label->setTextColor(colour);
        label->setFont(font);
    }
}
