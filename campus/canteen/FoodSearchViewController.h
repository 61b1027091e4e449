#pragma once
#include <memory>
#include <string>

#include "campus/canteen/DishInfo.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

class FoodDetailViewController;

// Finds dishes of every restaurant by a text, ten a page; a result opens the dish
// detail (one kept for every result). Coming back from a dish asks the kept text's
// first page again; cancel empties the list without asking.
class FoodSearchViewController : public hv::TableViewController, public hv::SearchBarDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "foodSearchTVC";
    static constexpr const char* kPath = "au/dish_queryDishesByCondition.action";
    static constexpr const char* kNothingFound = "暫無所搜菜品信息";

    using List = RecordList<DishInfo, std::shared_ptr<DishInfo>>;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // hv::SearchBarDelegate
    void searchBarSearchButtonClicked(hv::SearchBar& bar) override;
    void searchBarCancelButtonClicked(hv::SearchBar& bar) override;

    const std::shared_ptr<hv::SearchBar>& searchBar() const { return searchBar_; }
    const std::string& searchBarText() const { return searchBarText_; }
    bool hasSearch() const { return hasSearch_; }
    List& list() { return *list_; }

private:
    void openDish(const std::shared_ptr<DishInfo>& dish);

    std::shared_ptr<hv::SearchBar> searchBar_;
    std::shared_ptr<List> list_;
    std::shared_ptr<FoodDetailViewController> foodDetail_;
    std::string searchBarText_;
    bool hasSearch_ = false;
};
