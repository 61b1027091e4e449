/*
 * Fills one row with a dish's name and weight beside a praise button. The constructor binds the
 * button to a DishPraise, which setFoodDetailDish hands the dish and favoriteBtnClick toggles, so
 * the cell has no dish member of its own.
 */
#include "campus/canteen/FoodMenuCell.h"

#include "campus/canteen/DishInfo.h"
#include "campus/canteen/DishPraise.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

FoodMenuCell::FoodMenuCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    foodLabel = std::make_shared<hv::Label>(hv::Rect(10, 12, W - 100, 26));
    foodLabel->setFont(hv::Font::systemFontOfSize(15));
    foodLabel->setTextColor(hv::Color::black());
    favoriteBtn = std::make_shared<hv::Button>();
    favoriteBtn->setFrame(hv::Rect(W - 82, 12, 72, 26));
    favoriteBtn->setAccessibilityIdentifier("favoriteBtn");
    praise_ = DishPraise::on(favoriteBtn);
    setSelectionStyle(SelectionStyle::None);
    contentView()->addSubview(foodLabel);
    contentView()->addSubview(favoriteBtn);
}

void FoodMenuCell::setFoodDetailDish(std::shared_ptr<DishInfo> dish) {
    // Null leaves the row as it was.
    if (!dish) return;
    // A weight no dish can have shows as none given.
    const long long grams = hv::checkedInteger<long long>(dish->weight.value_or(0)).value_or(0);
    // A dish without a weight ends in "(0g)".
    foodLabel->setText("菜名：" + dish->dishName + "(" + std::to_string(grams) + "g)");
    // The move comes last, since the label text above still reads through dish.
    praise_->show(std::move(dish));
}

void FoodMenuCell::favoriteBtnClick() { praise_->toggle(); }
