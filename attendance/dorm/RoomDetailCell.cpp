/*
 * Shows one dormitory stay as seven caption and value rows. The constructor pairs the labels in
 * rows_, which then drives both adding them to the cell and placing them, so the order there is
 * the order on screen. setDormitory rewrites every value on reuse and derives the room line, the
 * caption of the last month and the total from the record.
 */
#include "attendance/dorm/RoomDetailCell.h"

#include "attendance/common/RecordLabel.h"
#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {
// Code points [first, first + count) of a UTF-8 text; fewer when it is shorter.
std::string roomCodePoints(const std::string& text, std::size_t first, std::size_t count) {
    std::string out;
    // Counts characters, while i counts bytes; the two part ways after the first multi-byte
    // character.
    std::size_t index = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of a UTF-8 sequence, so the tests must run from the
        // highest bound down.
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        // substr stops at the end of the text, so a sequence cut short there yields fewer bytes
        // and the loop then ends.
        if (index >= first && index < first + count) out += text.substr(i, len);
        i += len;
        ++index;
    }
    return out;
}
}  // namespace

RoomDetailCell::RoomDetailCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    areaLabel = recordLabel();
    buildingLabel = recordLabel();
    lastMonth = recordLabel(kRunningMonthCaption);
    firstMonthRoomFeeLabel = recordLabel();
    lastMonthRoomFeeLabel = recordLabel();
    normalMonthFeeLabel = recordLabel();
    normalMonthLabel = recordLabel();
    totalFeeLabel = recordLabel();
    roomLabel = recordLabel();
    bedLabel = recordLabel();
    reasonTypeLabel = recordLabel();
    roomTypeLabel = recordLabel();
    otherFeeLabel = recordLabel();
    // Labels left out of this list are never added to the content view.
    rows_ = {{recordLabel("宿舍區域:"), areaLabel},
             {recordLabel("房間床位:"), buildingLabel},
             {recordLabel("入住當月費用:"), firstMonthRoomFeeLabel},
             {lastMonth, lastMonthRoomFeeLabel},
             {recordLabel("正常月費用:"), normalMonthFeeLabel},
             {recordLabel("正常月數:"), normalMonthLabel},
             {recordLabel("費用合計:"), totalFeeLabel}};
    for (const auto& [caption, value] : rows_) {
        value->setTextAlignment(hv::TextAlignment::Right);
        contentView()->addSubview(caption);
        contentView()->addSubview(value);
    }
}

std::shared_ptr<RoomDetailCell> RoomDetailCell::RoomCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<RoomDetailCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<RoomDetailCell>();
}

std::string RoomDetailCell::feeText(Money fee) {
    std::string text = fee.text();
    // "120.00" becomes "120", while "120.50" keeps its decimals.
    if (text.ends_with(".00")) text.resize(text.size() - 3);
    return text;
}

std::string RoomDetailCell::buildingLine(const Dormitory& stay) {
    auto dash = stay.roomBedName.rfind('-');
    // "A-3-2" gives bed "2", as the search runs from the end.
    std::string bed = dash == std::string::npos ? stay.roomBedName : stay.roomBedName.substr(dash + 1);
    // The index starts at 0, so 4 and 3 pick characters 5 to 7: "ABCD305" gives "305", and a name
    // of four characters or fewer gives nothing.
    return stay.dormBuildName + "棟" + roomCodePoints(stay.dormRoomName, 4, 3) + "房" + bed + "床";
}

bool RoomDetailCell::isRunning(const Dormitory& stay) {
    return ServerDate(stay.outDate).day() == ServerDate::now().day();
}

void RoomDetailCell::setDormitory(const Dormitory& stay) {
    areaLabel->setText(stay.areaName);
    buildingLabel->setText(buildingLine(stay));
    Money first = Money::fromValue(stay.firstMonthPri), last = Money::fromValue(stay.lastMonthPri),
          perMonth = Money::fromValue(stay.perMonthPri);
    firstMonthRoomFeeLabel->setText(feeText(first));
    // Set both ways: a reused cell must not keep another stay's caption.
    lastMonth->setText(isRunning(stay) ? kRunningMonthCaption : kLeftMonthCaption);
    lastMonthRoomFeeLabel->setText(feeText(last));
    normalMonthFeeLabel->setText(feeText(perMonth));
    normalMonthLabel->setText(std::to_string(stay.monthCount));
    // Whole months are multiplied, the first and last are added once: 100 + 50 + 300 * 2 gives
    // 750.
    totalFeeLabel->setText(feeText(first + last + perMonth * stay.monthCount));
}

void RoomDetailCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    double y = 8;
    // At a width of 320 a caption covers 15 to 160 and its value 160 to 305. Rows start every 33,
    // so the seventh begins at 206 and ends at 236.
    for (const auto& [caption, value] : rows_) {
        caption->setFrame(hv::Rect(15, y, width / 2 - 15, 30));
        value->setFrame(hv::Rect(width / 2, y, width / 2 - 15, 30));
        y += 33;
    }
}
