/*
 * Shows one dish as a table of five sections with one row each, under a picture header. The first
 * section holds the dish's menu cell; sections 1 to 4 take text, height and heading from three
 * parallel arrays at index section - 1. Each appearance refills texts and heights before reloading
 * the table, so the same screen can be given another dish in between. The navigation bar is made
 * nearly transparent on appearing, follows the scroll offset, and is made opaque again on leaving.
 */
#include "campus/canteen/FoodDetailViewController.h"

#include <algorithm>

#include "campus/canteen/DishHeaderGeometry.h"
#include "campus/canteen/DishInfo.h"
#include "campus/canteen/FoodMenuCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"

namespace {
constexpr const char* kDetailCell = "foodDetailCell";
// The order must match the texts put into array_ by loadArrayAndHeightArray, since both are read
// with the same index.
constexpr const char* kHeadings[] = {"主要食材:", "價格:", "售賣區域:", "售賣時間:"};

std::string orNoInfo(const std::string& text) { return text.empty() ? FoodDetailViewController::kNoInfo : text; }

hv::Size screenSize() { return hv::Screen::mainSize(); }
}  // namespace

FoodDetailViewController::FoodDetailViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {}

// Only the title changes at once; rows and picture follow at the next viewWillAppear. A null dish
// leaves the old title standing.
void FoodDetailViewController::setDish(std::shared_ptr<DishInfo> dish) {
    dish_ = std::move(dish);
    if (dish_) setTitle(dish_->dishName);
}

void FoodDetailViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    const auto screen = screenSize();
    const double h0 = DishHeaderGeometry::headerHeight(screen.height);
    headerView_ = std::make_shared<hv::View>(hv::Rect(0, -64, screen.width, h0));
    foodImgView_ = std::make_shared<hv::ImageView>(hv::Rect(0, 0, screen.width, h0));
    // Aspect fill keeps the proportions and may exceed the frame; with clipping off, the excess is
    // drawn too.
    foodImgView_->setContentMode(hv::ContentMode::AspectFill);
    foodImgView_->setClipsToBounds(false);
    foodImgView_->setAccessibilityIdentifier("foodImgView");
    headerView_->addSubview(foodImgView_);
    tableView()->setTableHeaderView(headerView_);
}

void FoodDetailViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    if (dish_) setTitle(dish_->dishName);
    // Has to run before reloadData below, because the cells and row heights read the arrays it
    // fills.
    loadArrayAndHeightArray();
    setBarAlpha(0.1, true);
    const auto screen = screenSize();
    const double h0 = DishHeaderGeometry::headerHeight(screen.height);
    // Scrolling may have left the picture with a pulled frame, so both frames are set back on each
    // appearance.
    headerView_->setFrame(hv::Rect(0, -64, screen.width, h0));
    foodImgView_->setFrame(hv::Rect(0, 0, screen.width, h0));
    const std::string url = dish_ ? dish_->largePictureUrl() : std::string();
    // The placeholder goes in before the load starts, so the previous dish's picture disappears
    // and an arriving one is not covered. It stays if the dish has no picture address.
    foodImgView_->setImage(hv::Image::named("placeholder"));
    if (!url.empty())
        hv::ImageLoader::shared().loadImage(url, hv::guarded(this, [this, url](hv::ImagePtr image) {
                                                pictureArrived(url, std::move(image));
                                            }));
    tableView()->setTableHeaderView(headerView_);
    tableView()->reloadData();
}

void FoodDetailViewController::pictureArrived(const std::string& url, hv::ImagePtr image) {
    // A late picture of the dish shown before is not this one's.
    if (!image || !dish_ || dish_->largePictureUrl() != url) return;
    const auto screen = screenSize();
    // If scaling yields nothing, the placeholder stays.
    if (auto scaled = DishHeaderGeometry::scaled(image, {screen.width, DishHeaderGeometry::headerHeight(screen.height)}))
        foodImgView_->setImage(scaled);
}

void FoodDetailViewController::viewWillDisappear(bool animated) {
    hv::TableViewController::viewWillDisappear(animated);
    // The bar belongs to the navigation controller and is used by other screens too, so its
    // opacity is restored on leaving.
    setBarAlpha(1, false);
}

// Changes only the alpha of the current tint, so the bar keeps its colour. Without a navigation
// controller it does nothing.
void FoodDetailViewController::setBarAlpha(double alpha, bool translucent) {
    auto* nav = navigationController();
    if (!nav) return;
    auto& bar = nav->navigationBar();
    hv::Color tint = bar.barTintColor();
    tint.a = alpha;
    bar.setBarTintColor(tint);
    bar.setTranslucent(translucent);
}

void FoodDetailViewController::loadArrayAndHeightArray() {
    // Without a dish the previous texts and heights stay; at the start these are empty strings and
    // 21.
    if (!dish_) return;
    array_ = {orNoInfo(dish_->material), dish_->price ? *dish_->price : std::string(kNoInfo),
              orNoInfo(dish_->restaName), dish_->mealText()};
    // The width leaves 10 on either side and, like the font of size 14, must match the label in
    // cellForRowAtIndexPath, or the heights would not fit the text.
    const double width = screenSize().width - 20;
    for (std::size_t i = 0; i < array_.size(); ++i)
        heights_[i] = std::max(21.0, hv::TextMetrics::sizeOfText(array_[i], hv::Font::systemFontOfSize(14), width).height);
}

hv::TableViewCellPtr FoodDetailViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0) {
        auto cell = std::dynamic_pointer_cast<FoodMenuCell>(table.dequeueReusableCellWithIdentifier(FoodMenuCell::kIdentifier));
        if (!cell) cell = std::make_shared<FoodMenuCell>();
        cell->setFoodDetailDish(dish_);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<hv::TableViewCell>(table.dequeueReusableCellWithIdentifier(kDetailCell));
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kDetailCell);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    // A reused cell still carries the label of its last row, so its content is emptied first. The
    // loop runs over a copy because removing a view changes the list of subviews.
    for (const auto& part : std::vector<hv::ViewPtr>(cell->contentView()->subviews())) part->removeFromSuperview();
    const std::size_t n = path.section - 1;
    auto label = std::make_shared<hv::Label>(hv::Rect(10, 5, screenSize().width - 20, heights_[n]));
    label->setFont(hv::Font::systemFontOfSize(14));
    label->setTextColor(hv::Color::gray());
    label->setNumberOfLines(0);
    label->setText(array_[n]);
    cell->contentView()->addSubview(label);
    return cell;
}

std::optional<double> FoodDetailViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == 0) return FoodMenuCell::kHeight;
    // Adds the 5 above the label and 5 below it: a label of 34 makes a row of 44.
    return heights_[path.section - 1] + 10;
}

hv::ViewPtr FoodDetailViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, screenSize().width, 30));
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 0, 100, 30));
    label->setFont(hv::Font::systemFontOfSize(14));
    // Section 0 has no heading, so its header is an empty strip; section 1 takes the first
    // heading.
    if (section > 0) label->setText(kHeadings[section - 1]);
    header->addSubview(label);
    return header;
}

void FoodDetailViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    const double y = scroll.contentOffset().y;
    setBarAlpha(DishHeaderGeometry::barAlpha(y), true);
    // Only a pull, or the resting position at 0, moves the picture; scrolling further down changes
    // just the bar.
    if (y <= 0) foodImgView_->setFrame(DishHeaderGeometry::pulledFrame(y, screenSize()));
}
