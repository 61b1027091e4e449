#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class ImageView;
class View;
}  // namespace hv
struct DishInfo;

// One dish: a picture header that stretches on a pull and fades the bar in on a
// scroll, the row with name, weight and praise, then ingredients, price, sale area
// and sale time. One instance per opener shows every dish it is handed.
class FoodDetailViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "foodDetailTVC";
    static constexpr const char* kNoInfo = "暫無信息";

    FoodDetailViewController();

    void setDish(std::shared_ptr<DishInfo> dish);
    const std::shared_ptr<DishInfo>& dish() const { return dish_; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The texts of rows 1 to 4 and their label heights.
    void loadArrayAndHeightArray();
    const std::array<std::string, 4>& rowTexts() const { return array_; }
    const std::array<double, 4>& rowHeights() const { return heights_; }
    const std::shared_ptr<hv::ImageView>& foodImgView() const { return foodImgView_; }

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 5; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 30; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void scrollViewDidScroll(hv::ScrollView& scroll) override;

private:
    void pictureArrived(const std::string& url, hv::ImagePtr image);
    void setBarAlpha(double alpha, bool translucent);

    std::shared_ptr<DishInfo> dish_;
    std::array<std::string, 4> array_;
    std::array<double, 4> heights_{21, 21, 21, 21};
    std::shared_ptr<hv::View> headerView_;
    std::shared_ptr<hv::ImageView> foodImgView_;
};
