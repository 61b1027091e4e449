/*
 * Fills one row of the complaint list and works out how tall that row must be. The height is
 * computed from the record alone, without a cell, while layoutSubviews later stretches the party's
 * line into whatever room that height leaves below its top.
 */
#include "union/complaints/ComplaintRecordCell.h"

#include "core/records/ComplaintRecord.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "union/complaints/ComplaintTexts.h"

namespace {

// Added to the measured height of the party's text: a text 40 high gives a row of 164.
constexpr double kOtherLines = 124;
// Taken off the screen width before measuring, so a screen 375 wide wraps the text at 258.
constexpr double kWrapMargin = 117;

}  // namespace

ComplaintRecordCell::ComplaintRecordCell()
    : ApplicationRowCell(kIdentifier, {"單號:", "投訴人:", "類型:", "狀態:", "投訴對象:"}) {
    appealedObject()->setNumberOfLines(0);
}

std::shared_ptr<ComplaintRecordCell> ComplaintRecordCell::cellWithTableView(hv::TableView& table) {
    // The cast gives null both without a free cell and for a cell of another type; either way a
    // new one is made.
    auto cell = std::dynamic_pointer_cast<ComplaintRecordCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ComplaintRecordCell>();
}

double ComplaintRecordCell::heightFor(const ComplaintRecord& record) {
    const double width = hv::Screen::mainSize().width - kWrapMargin;
    // Measured as if the party were always named, so that rows with and without one
    // keep the same rhythm.
    std::string text = ComplaintTexts::targetKindName(record.targetType) + "-" + record.targetScope.value_or("") +
                       "-" + record.target.value_or("");
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), width).height + kOtherLines;
}

void ComplaintRecordCell::setComplaintRec(const ComplaintRecord& record) {
    recordNo()->setText(record.formNo.value_or(""));
    creater()->setText(record.creater.value_or("") + "-" + record.empName.value_or(""));
    kindLabel()->setText(ComplaintTexts::nameAndKind(record));
    recordStatus()->setText(ComplaintTexts::stateName(record.status));
    appealedObject()->setText(ComplaintTexts::targetText(record));
}

void ComplaintRecordCell::layoutSubviews() {
    ApplicationRowCell::layoutSubviews();
    // The party's line takes the rest of the row.
    auto frame = appealedObject()->frame();
    // Needs the base class's layout first, since it starts from that frame. It only ever grows the
    // line: in a row 164 high with the line at 110, 46 is left after the margin of 8.
    frame.size.height = std::max(frame.size.height, bounds().size.height - frame.origin.y - 8);
    appealedObject()->setFrame(frame);
}
