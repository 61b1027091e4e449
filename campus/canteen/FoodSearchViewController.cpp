/*
 * Runs a dish search through a paged list that is configured in viewDidLoad. The search button
 * stores the trimmed text and starts a refresh; the list's callbacks read that text for the
 * request and turn each record into a shared DishInfo for the cells. hasSearch_ and the empty text
 * change together: an empty list says nothing until an answer has arrived, and appearing again or
 * cancelling puts both back.
 */
#include "campus/canteen/FoodSearchViewController.h"

#include "campus/canteen/FoodDetailViewController.h"
#include "campus/canteen/FoodSearchCell.h"
#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

void FoodSearchViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("搜索");
    searchBar_ = hv::SearchBar::make(hv::Rect(0, 0, hv::Screen::mainSize().width, 44));
    searchBar_->setPlaceholder("搜索");
    searchBar_->setCancelTitle("取消", 14);
    // The delegate is passed weakly because this controller owns the bar; a strong pointer would
    // tie the two in a cycle.
    searchBar_->setDelegate(std::weak_ptr<hv::SearchBarDelegate>(hv::sharedFrom(this)));
    tableView()->setTableHeaderView(searchBar_);
    tableView()->setRowHeight(FoodSearchCell::kHeight);

    // Before any search the empty row says nothing.
    ListModel::Options o{.path = kPath, .rowsKey = "dishes", .emptyText = "", .emptyRowHeight = FoodSearchCell::kHeight};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.totalKey = "totalCount";
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    list_ = List::paged(*this, std::move(o));
    list_->toRow = [](DishInfo&& dish) { return std::make_shared<DishInfo>(std::move(dish)); };
    // Reads the member at each call, so the text has to be stored before a refresh begins.
    list_->params = [this] { return hv::Json{{"condition", searchBarText_}}; };
    list_->paging().hasQuery = [this] { return !searchBarText_.empty(); };
    list_->arrived = [this](std::vector<DishInfo>&, bool) {
        hasSearch_ = true;
        // From here on an empty list means the search found nothing.
        list_->setEmptyText(kNothingFound);
    };
    list_->cell = [](hv::TableView& table, std::shared_ptr<DishInfo>& dish) {
        auto cell = FoodSearchCell::foodSearchCellWithTableView(table);
        cell->setDish(dish);
        return cell;
    };
    list_->onSelect(this, &FoodSearchViewController::openDish);
    foodDetail_ = Navigator::make<FoodDetailViewController>(FoodDetailViewController::kStoryboard,
                                                            FoodDetailViewController::kIdentifier);
}

void FoodSearchViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Back from a dish the kept text is asked again, so counts and praises are fresh;
    // meanwhile the rows stay and an empty list says nothing.
    hasSearch_ = false;
    list_->setEmptyText("");
    if (!searchBarText_.empty()) list_->paging().beginRefreshing();
}

void FoodSearchViewController::searchBarSearchButtonClicked(hv::SearchBar& bar) {
    bar.resignFirstResponder();
    // Text of spaces alone trims to empty, and then hasQuery answers false.
    searchBarText_ = hv::Text::trim(bar.text());
    list_->paging().beginRefreshing();
}

void FoodSearchViewController::searchBarCancelButtonClicked(hv::SearchBar& bar) {
    bar.resignFirstResponder();
    hasSearch_ = false;
    // Without the text, viewWillAppear does not ask again after a cancel.
    searchBarText_.clear();
    list_->setEmptyText("");
    list_->clear();
}

void FoodSearchViewController::openDish(const std::shared_ptr<DishInfo>& dish) {
    if (!foodDetail_ || !navigationController()) return;
    // The kept detail controller still has the previous dish until this call.
    foodDetail_->setDish(dish);
    navigationController()->pushViewController(foodDetail_, true);
}
