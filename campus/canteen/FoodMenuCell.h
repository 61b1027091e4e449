#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class Label;
}  // namespace hv
struct DishInfo;
class DishPraise;

// The first row of the dish detail: name and weight, and the praise button that
// gives and withdraws the user's praise like the week menu's rows.
class FoodMenuCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "FoodMenuCell";
    static constexpr double kHeight = 50;

    FoodMenuCell();
    const char* kind() const override { return "FoodMenuCell"; }
    void setFoodDetailDish(std::shared_ptr<DishInfo> dish);
    void favoriteBtnClick();

    std::shared_ptr<hv::Label> foodLabel;
    std::shared_ptr<hv::Button> favoriteBtn;

private:
    std::shared_ptr<DishPraise> praise_;
};
