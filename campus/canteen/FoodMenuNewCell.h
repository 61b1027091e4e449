#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace hv
struct DishInfo;
class DishPraise;

// One dish of the week menu: picture, name, price, restaurant, meal badges, the
// record's date and the praise button with its count.
class FoodMenuNewCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "FoodMenuNewCell";
    static constexpr double kHeight = 98;

    FoodMenuNewCell();
    const char* kind() const override { return "FoodMenuNewCell"; }
    static std::shared_ptr<FoodMenuNewCell> foodMenuNewCellWithTableView(hv::TableView& table);
    void setDishInfo(std::shared_ptr<DishInfo> dish);
    void setReastName(const std::string& name);
    void zanBtnClick();

    std::shared_ptr<hv::ImageView> imgView;
    std::shared_ptr<hv::Label> foodNameLabel, priceLabel, positionLabel, creatTimeLabel;
    std::shared_ptr<hv::View> timeView;
    std::shared_ptr<hv::Button> zanBtn;
    std::array<std::shared_ptr<hv::Label>, 4> mealLabels;  // breakfast, lunch, dinner, night snack

private:
    std::shared_ptr<DishPraise> praise_;
};
