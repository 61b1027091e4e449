#include "attendance/dorm/RoomDetailCell.h"

#include <cstdio>

#include "core/MixUtil.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {
// Code points [first, first + count) of a UTF-8 text; fewer when it is shorter.
std::string roomCodePoints(const std::string& text, std::size_t first, std::size_t count) {
    std::string out;
    std::size_t index = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        if (index >= first && index < first + count) out += text.substr(i, len);
        i += len;
        ++index;
    }
    return out;
}

std::shared_ptr<hv::Label> roomLabelWith(const std::string& text = {}) {
    auto label = std::make_shared<hv::Label>();
    label->setText(text);
    return label;
}

std::string stayDay(const std::string& serverDate) {
    return MixUtil::convertDateToString(MixUtil::convertStringToDate(serverDate), "yyyy年MM月dd日");
}
}  // namespace

RoomDetailCell::RoomDetailCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    areaLabel = roomLabelWith();
    buildingLabel = roomLabelWith();
    lastMonth = roomLabelWith(kRunningMonthCaption);
    firstMonthRoomFeeLabel = roomLabelWith();
    lastMonthRoomFeeLabel = roomLabelWith();
    normalMonthFeeLabel = roomLabelWith();
    normalMonthLabel = roomLabelWith();
    totalFeeLabel = roomLabelWith();
    roomLabel = roomLabelWith();
    bedLabel = roomLabelWith();
    reasonTypeLabel = roomLabelWith();
    roomTypeLabel = roomLabelWith();
    otherFeeLabel = roomLabelWith();
    rows_ = {{roomLabelWith("宿舍區域:"), areaLabel},
             {roomLabelWith("房間床位:"), buildingLabel},
             {roomLabelWith("入住當月費用:"), firstMonthRoomFeeLabel},
             {lastMonth, lastMonthRoomFeeLabel},
             {roomLabelWith("正常月費用:"), normalMonthFeeLabel},
             {roomLabelWith("正常月數:"), normalMonthLabel},
             {roomLabelWith("費用合計:"), totalFeeLabel}};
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

std::string RoomDetailCell::feeText(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", amount);
    std::string fee = text;
    if (fee.size() > 3 && fee.compare(fee.size() - 3, 3, ".00") == 0) fee.resize(fee.size() - 3);
    return fee;
}

std::string RoomDetailCell::buildingLine(const Dormitory& stay) {
    auto dash = stay.roomBedName.rfind('-');
    std::string bed = dash == std::string::npos ? stay.roomBedName : stay.roomBedName.substr(dash + 1);
    return stay.dormBuildName + "棟" + roomCodePoints(stay.dormRoomName, 4, 3) + "房" + bed + "床";
}

void RoomDetailCell::setDormitory(const Dormitory& stay) {
    areaLabel->setText(stay.areaName);
    buildingLabel->setText(buildingLine(stay));
    firstMonthRoomFeeLabel->setText(feeText(stay.firstMonthPri));
    // Set both ways: a reused cell must not keep another stay's caption.
    bool left = stayDay(stay.outDate) != MixUtil::convertDateToString(hv::Date::now(), "yyyy年MM月dd日");
    lastMonth->setText(left ? kLeftMonthCaption : kRunningMonthCaption);
    lastMonthRoomFeeLabel->setText(feeText(stay.lastMonthPri));
    normalMonthFeeLabel->setText(feeText(stay.perMonthPri));
    normalMonthLabel->setText(std::to_string(stay.monthCount));
    totalFeeLabel->setText(feeText(stay.firstMonthPri + stay.lastMonthPri + stay.perMonthPri * stay.monthCount));
}

void RoomDetailCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    double y = 8;
    for (const auto& [caption, value] : rows_) {
        caption->setFrame(hv::Rect(15, y, width / 2 - 15, 30));
        value->setFrame(hv::Rect(width / 2, y, width / 2 - 15, 30));
        y += 33;
    }
}
