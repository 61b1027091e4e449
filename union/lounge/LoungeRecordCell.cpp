/*
 * Fills one row of the lounge list. The constructor hands six captions to the base row, and fill()
 * writes the values beside them through the header's accessors. Captions and values are matched by
 * position alone, so the order here and the indexes there must change together.
 */
#include "union/lounge/LoungeRecordCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "union/lounge/LoungeApplication.h"

LoungeRecordCell::LoungeRecordCell()
    : ApplicationRowCell(kIdentifier, {"表單編號:", "申請人:", "床位:", "開始時間:", "結束時間:", "表單狀態:"}) {}

std::shared_ptr<LoungeRecordCell> LoungeRecordCell::cellWithTableView(hv::TableView& table) {
    // The cast gives null both when no row is waiting for reuse and when the row is of another
    // type; a new one is made in either case.
    auto cell = std::dynamic_pointer_cast<LoungeRecordCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<LoungeRecordCell>();
}

// Sets all six values, so a reused row keeps nothing of the application it showed before.
void LoungeRecordCell::fill(const LoungeApplication& a) {
    recordNoLabel()->setText(a.formNo);
    createrLabel()->setText(a.applyNo + "-" + a.applyName);
    loungeLabel()->setText(a.areaTypeDesc + " > " + a.roomName + " > " + a.bedNo);
    startTimeLabel()->setText(LoungeApplication::shownDay(a.specialBeginDate));
    endTimeLabel()->setText(LoungeApplication::shownDay(a.specialEndDate));
    recordStatusLabel()->setText(LoungeApplication::stateText(a.state));
}
