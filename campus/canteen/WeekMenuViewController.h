/*
 * Declares a table screen fed by three server paths: restaurants, dishes and announcements. The
 * query methods return nothing; private handlers take the JSON answers, and one handler takes an
 * HttpError. What the table shows hangs on foodArray_, because its size sets the number of
 * sections. Outside code reads the state through foodArray() and restNo().
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campus/canteen/RestaInfo.h"
#include "core/records/HtmlDoc.h"
#include "platform/ui/TableViewController.h"

namespace hv {
// A forward declaration is enough here, since HttpError appears only as a reference parameter of
// failed().
struct HttpError;
}
// These three are held through shared_ptr members, which may name an incomplete type. Code that
// creates one or calls its methods needs the full header.
class FoodDetailViewController;
class FoodFooterView;
class RestaurantView;

// The canteen's week menu of one restaurant: the restaurant field on top, the dishes
// by sale area, the canteen announcements under them. The home page keeps one
// instance; leaving by the back button clears the chosen restaurant.
class WeekMenuViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "weekMenuTVC";
    static constexpr const char* kRestaurantsPath = "au/dish_queryRestaurants.action";
    static constexpr const char* kDishesPath = "au/dish_queryDishes.action";
    static constexpr const char* kAnnouncementsPath = "nau/announcement_queryAnnounceForDish.action";
    static constexpr const char* kQueryText = "查詢中，請稍候。。。";

    WeekMenuViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void queryRestaurants();
    void queryDishes(const std::string& restaNo);
    void queryAnnounceForDish();
    void searchFoodWithRestaNo(const std::string& restaNo, const std::string& text);
    void leftBtnItemClick();
    void headerRereshing();

    // Both getters return references to the members, so a caller sees later changes and must copy
    // what it wants to keep.
    const std::vector<RestaInfo>& foodArray() const { return foodArray_; }
    const std::string& restNo() const { return restNo_; }

    // One section more than there are entries: three entries give sections 0 to 3, and an empty
    // foodArray_ still gives one. A section number can therefore equal foodArray_.size() and must
    // be checked before it is used as an index.
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return foodArray_.size() + 1; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForFooterInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    static double footerHeight();

private:
    void restaurantsArrived(const hv::Json& answer);
    void dishesArrived(const hv::Json& answer);
    void announcementsArrived(const hv::Json& answer);
    void failed(const hv::HttpError& error);
    void endRefreshing();
    void openAnnouncement(const HtmlDoc& doc);

    // All three lists have the same element type, so the compiler will not catch a mix-up; only
    // foodArray_ feeds the section count.
    std::vector<RestaInfo> positionArray_, restaurantArray_, foodArray_;
    std::vector<HtmlDoc> announceArray_;
    std::string restNo_, restText_;
    std::shared_ptr<RestaurantView> restaurantView_;
    std::shared_ptr<FoodFooterView> foodFooterView_;
    std::shared_ptr<FoodDetailViewController> food_;
};
