#pragma once
#include <memory>
#include <string>

#include "attendance/entrance/EntranceRecord.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One door-access record: the clock time of the reading and the door.
class EntranceCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "EntranceCell";
    static std::shared_ptr<EntranceCell> entranceCellWithTableView(hv::TableView& tableView);
    // The clock time ("HH:mm:ss") of a server date; empty when it does not read.
    static std::string clockTime(const std::string& cardtime);

    const char* kind() const override { return "EntranceCell"; }
    const EntranceRecord& menJinRecord() const { return menJinRecord_; }
    void setMenJinRecord(EntranceRecord record);
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> cardTime, pos;

    EntranceCell();

private:
    EntranceRecord menJinRecord_;
};
