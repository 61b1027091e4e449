#pragma once
#include <memory>
#include <string>

#include "attendance/records/Dormitory.h"
#include "core/Money.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One dormitory stay: where (area, building, room, bed) and its fees.
class RoomDetailCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "RoomDetailCell";
    static constexpr const char* kRunningMonthCaption = "本月費用:";
    static constexpr const char* kLeftMonthCaption = "退宿當月費用:";

    static std::shared_ptr<RoomDetailCell> RoomCellWithTableView(hv::TableView& tableView);
    // A fee with its two decimals, or its whole part alone when the cents are "00".
    static std::string feeText(Money fee);
    // "<building>棟<room>房<bed>床": the room's characters 5 to 7 and the bed's part
    // after its last "-" (the whole bed name when it has none). Short names give what
    // they have.
    static std::string buildingLine(const Dormitory& stay);

    // Whether the stay runs on: the server gives a running stay today as its out date.
    static bool isRunning(const Dormitory& stay);

    const char* kind() const override { return "RoomDetailCell"; }
    void setDormitory(const Dormitory& stay);
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> areaLabel, buildingLabel, lastMonth, firstMonthRoomFeeLabel, lastMonthRoomFeeLabel,
        normalMonthFeeLabel, normalMonthLabel, totalFeeLabel;
    // Part of the layout; they show no text.
    std::shared_ptr<hv::Label> roomLabel, bedLabel, reasonTypeLabel, roomTypeLabel, otherFeeLabel;

    RoomDetailCell();

private:
    // Caption and value pairs, top to bottom.
    std::vector<std::pair<std::shared_ptr<hv::Label>, std::shared_ptr<hv::Label>>> rows_;
};
