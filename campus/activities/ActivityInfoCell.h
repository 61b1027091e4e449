#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct Activity;

// One activity in the sign-up channel: cover, title, sign-up period, places and
// sign-ups, and the mark of a sign-up (hidden only for a plain "N").
class ActivityInfoCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "activity";
    static constexpr double kHeight = 80;

    ActivityInfoCell();
    const char* kind() const override { return "ActivityInfoCell"; }
    static std::shared_ptr<ActivityInfoCell> activityCellWithTableView(hv::TableView& table);
    void setActivityModel(const Activity& activity);

    std::shared_ptr<hv::Label> titleLabel, timeLabel, totalLabel, signUpLabel;
    std::shared_ptr<hv::ImageView> image, isEnterImg;
};
