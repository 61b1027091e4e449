/*
 * Builds a reusable week menu row once and refills it per dish. The constructor makes the views,
 * four badge labels among them, and binds the button to a DishPraise. After that setDishInfo
 * writes the dish's data and setReastName the place name, which comes from outside the dish. A
 * caller reusing a row has to call both, as neither touches the other's labels.
 */
#include "campus/canteen/FoodMenuNewCell.h"

#include "campus/canteen/DishInfo.h"
#include "campus/canteen/DishPraise.h"
#include "campus/canteen/MealBadges.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
std::shared_ptr<hv::Label> menuLabel(hv::Rect frame, double size) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    return label;
}
}  // namespace

FoodMenuNewCell::FoodMenuNewCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    imgView = std::make_shared<hv::ImageView>(hv::Rect(8, 9, 80, 80));
    // On a 320 wide screen the name is 150 wide and ends at 246, just before the price at 248.
    foodNameLabel = menuLabel(hv::Rect(96, 6, W - 170, 21), 15);
    priceLabel = menuLabel(hv::Rect(W - 72, 6, 64, 21), 14);
    priceLabel->setTextColor(hv::Color::red());
    positionLabel = menuLabel(hv::Rect(96, 28, W - 104, 20), 13);
    positionLabel->setTextColor(hv::Color::gray());
    // Wide enough for all four badges: the last starts at 3 * 40 = 120 and ends at 156.
    timeView = std::make_shared<hv::View>(hv::Rect(96, 50, 160, 18));
    creatTimeLabel = menuLabel(hv::Rect(96, 72, 120, 20), 12);
    creatTimeLabel->setTextColor(hv::Color::gray());
    zanBtn = std::make_shared<hv::Button>();
    zanBtn->setFrame(hv::Rect(W - 80, 68, 72, 26));
    zanBtn->setAccessibilityIdentifier("zanBtn");
    praise_ = DishPraise::on(zanBtn);
    // The badges are made once per row view and only placed per dish.
    for (std::size_t i = 0; i < mealLabels.size(); ++i) {
        // Label i takes badge i, the same order in which places() later returns the edges.
        const auto& badge = MealBadges::all()[i];
        auto label = menuLabel(hv::Rect(0, 0, MealBadges::kWidth, 18), 13);
        label->setText(badge.text);
        label->setTextColor(hv::Color::white());
        label->setBackgroundColor(badge.background);
        label->setTextAlignment(hv::TextAlignment::Center);
        label->setCornerRadius(5);
        label->setClipsToBounds(true);
        timeView->addSubview(label);
        mealLabels[i] = label;
    }
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{imgView, foodNameLabel, priceLabel, positionLabel,
                                                                   timeView, creatTimeLabel, zanBtn})
        contentView()->addSubview(v);
}

std::shared_ptr<FoodMenuNewCell> FoodMenuNewCell::foodMenuNewCellWithTableView(hv::TableView& table) {
    // The cast gives null both for no waiting cell and for one of another class; either way a new
    // row is made.
    auto cell = std::dynamic_pointer_cast<FoodMenuNewCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<FoodMenuNewCell>();
}

void FoodMenuNewCell::setDishInfo(std::shared_ptr<DishInfo> dish) {
    if (!dish) return;
    // The rows use the loader as it is; its memory cache stays on for the whole app.
    hv::ImageLoader::shared().setImageWithURL(imgView, dish->smallPictureUrl(), hv::Image::named("placeholder"));
    foodNameLabel->setText(dish->dishName);
    priceLabel->setText(dish->price.value_or(""));
    const auto places = MealBadges::places(dish->dishType);
    for (std::size_t i = 0; i < mealLabels.size(); ++i) {
        // Set in both directions, because a reused row still carries the last dish's badges.
        mealLabels[i]->setHidden(!places[i]);
        if (places[i]) mealLabels[i]->setFrame(hv::Rect(*places[i], 0, MealBadges::kWidth, timeView->frame().size.height));
    }
    creatTimeLabel->setText(dish->createDay());
    // Last, because the move empties dish and the lines above read it.
    praise_->show(std::move(dish));
}

void FoodMenuNewCell::setReastName(const std::string& name) { positionLabel->setText(name); }

void FoodMenuNewCell::zanBtnClick() { praise_->toggle(); }
