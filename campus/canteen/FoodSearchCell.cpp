/*
 * Shows one search result in a row that is built once and refilled through setDish. The factory
 * asks the table for a waiting row first, and setDish keeps the dish it was given so that dish()
 * can hand it back. The praise count is plain text here, with no button to change it.
 */
#include "campus/canteen/FoodSearchCell.h"

#include "campus/canteen/DishInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
std::shared_ptr<hv::Label> searchRowLabel(hv::Rect frame, double size) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    return label;
}
}  // namespace

FoodSearchCell::FoodSearchCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    dishImgView = std::make_shared<hv::ImageView>(hv::Rect(8, 7, 79, 79));
    dishNameLabel = searchRowLabel(hv::Rect(95, 6, W - 103, 21), 15);
    dishPositionLabel = searchRowLabel(hv::Rect(95, 28, W - 103, 20), 13);
    dishTimeLabel = searchRowLabel(hv::Rect(95, 49, W - 103, 20), 13);
    dishZanLabel = searchRowLabel(hv::Rect(95, 70, W - 103, 20), 13);
    // The list holds addresses of the members, so no shared pointer is copied for the colouring.
    for (auto* label : {&dishPositionLabel, &dishTimeLabel, &dishZanLabel}) (*label)->setTextColor(hv::Color::gray());
    for (const hv::ViewPtr& v :
         std::initializer_list<hv::ViewPtr>{dishImgView, dishNameLabel, dishPositionLabel, dishTimeLabel, dishZanLabel})
        contentView()->addSubview(v);
}

std::shared_ptr<FoodSearchCell> FoodSearchCell::foodSearchCellWithTableView(hv::TableView& table) {
    // No cell and a cell of another class both end as null, so the next line makes a new one.
    auto cell = std::dynamic_pointer_cast<FoodSearchCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<FoodSearchCell>();
}

void FoodSearchCell::setDish(std::shared_ptr<DishInfo> dish) {
    // Stored before the null check: null clears dish() while the labels keep their last text.
    dish_ = std::move(dish);
    if (!dish_) return;
    dishNameLabel->setText("菜名：" + dish_->dishName);
    dishPositionLabel->setText("售賣區域：" + dish_->restaName);
    dishTimeLabel->setText("售賣時間：" + dish_->mealText());
    dishZanLabel->setText("贊：" + std::to_string(dish_->praiseCount()));
    hv::ImageLoader::shared().setImageWithURL(dishImgView, dish_->smallPictureUrl(), hv::Image::named("placeholder"));
}
