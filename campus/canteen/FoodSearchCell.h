#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct DishInfo;

// A row of the dish search: the small picture, the name, where and when it is sold,
// and its praise count.
class FoodSearchCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "FoodSearchCell";
    static constexpr double kHeight = 93;

    FoodSearchCell();
    const char* kind() const override { return "FoodSearchCell"; }
    static std::shared_ptr<FoodSearchCell> foodSearchCellWithTableView(hv::TableView& table);
    void setDish(std::shared_ptr<DishInfo> dish);
    const std::shared_ptr<DishInfo>& dish() const { return dish_; }

    std::shared_ptr<hv::ImageView> dishImgView;
    std::shared_ptr<hv::Label> dishNameLabel, dishPositionLabel, dishTimeLabel, dishZanLabel;

private:
    std::shared_ptr<DishInfo> dish_;
};
