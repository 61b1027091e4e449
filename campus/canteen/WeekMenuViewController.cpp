/*
 * Shows the dishes of one restaurant by sale area, with a restaurant picker on top and
 * announcements below. Each appearance asks for the restaurants and the announcements; the
 * restaurants' answer leads on to the dishes, of the chosen restaurant or else of the first one
 * found. restNo_ is the switch throughout: empty means no choice yet, so the tree is taken anew
 * and the picker rebuilt. Section 0 carries the picker and no rows, and section n the sale area
 * foodArray_[n - 1].
 */
#include "campus/canteen/WeekMenuViewController.h"

#include "campus/canteen/FoodAppealViewController.h"
#include "campus/canteen/FoodDetailViewController.h"
#include "campus/canteen/FoodSearchViewController.h"
#include "campus/canteen/FoodFooterView.h"
#include "campus/canteen/FoodMenuNewCell.h"
#include "campus/canteen/RestaurantView.h"
#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/bars/BackBarButton.h"
#include "ui/lists/PagedList.h"

namespace {
std::shared_ptr<hv::View> thinView() { return std::make_shared<hv::View>(hv::Rect(0, 0, 1, 0.1)); }
}  // namespace

WeekMenuViewController::WeekMenuViewController() { setTitle("本周菜谱"); }

void WeekMenuViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    BackBarButton::install(*this, hv::guarded(this, [this] { leftBtnItemClick(); }));
    auto opens = [this](const char* title, const char* identifier) {
        // The lambda copies the identifier pointer, not its text, so callers have to pass a string
        // that outlives the button.
        return hv::BarButtonItem::withTitle(title, hv::BarButtonItem::Style::Plain,
                                            hv::guarded(this, [this, identifier](hv::BarButtonItem&) {
                                                Navigator::push(*this, kStoryboard, identifier);
                                            }));
    };
    navigationItem().setRightBarButtonItems({opens("搜索", FoodSearchViewController::kIdentifier),
                                             opens("申訴", FoodAppealViewController::kIdentifier)});
    PagedList::attachHeader(tableView(), hv::guarded(this, [this] { headerRereshing(); }));
    // Made here and reused for each dish; didSelectRowAtIndexPath gives it the dish before the
    // push.
    food_ = Navigator::make<FoodDetailViewController>(FoodDetailViewController::kStoryboard,
                                                      FoodDetailViewController::kIdentifier);
}

void WeekMenuViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    tableView()->endEditing(true);
    queryRestaurants();
    queryAnnounceForDish();
}

void WeekMenuViewController::viewWillDisappear(bool animated) {
    hv::TableViewController::viewWillDisappear(animated);
    tableView()->endEditing(true);
}

void WeekMenuViewController::queryRestaurants() {
    auto request = ServerRequest::post(kRestaurantsPath);
    request.needsNetwork(NetworkCheck::kMessageExclaimed).loginOnExpiry();
    // Once both arrays are filled, later queries run without the busy text.
    if (positionArray_.empty() || restaurantArray_.empty()) request.busy(kQueryText);
    auto reply = request.send(this, &WeekMenuViewController::restaurantsArrived)
                     .orElse(&WeekMenuViewController::failed);
    // An unsent request brings no answer that could end the header's refresh, so it is ended here.
    if (!reply.sent()) endRefreshing();
}

void WeekMenuViewController::restaurantsArrived(const hv::Json& answer) {
    auto places = RestaInfo::placesFrom(answer);
    // A chosen restaurant stays; its dishes are asked again and the tree is not kept.
    if (!restNo_.empty()) return queryDishes(restNo_);
    // first points into positionArray_, so the move has to happen before the lookup.
    positionArray_ = std::move(places);
    const RestaInfo* first = RestaInfo::firstWithRestaurants(positionArray_);
    if (!first) {
        // With no restaurant there is no dish query to end the refresh, so this path ends it and
        // reloads the table itself.
        restaurantArray_.clear();
        endRefreshing();
        tableView()->reloadData();
        return;
    }
    restaurantArray_ = first->children;
    // front() needs at least one restaurant, which the non-null result of firstWithRestaurants
    // guarantees.
    queryDishes(restaurantArray_.front().areaNo);
}

void WeekMenuViewController::queryDishes(const std::string& restaNo) {
    auto request = ServerRequest::post(kDishesPath);
    request.params(hv::Json{{"restaNo", restaNo}}).needsNetwork(NetworkCheck::kMessageExclaimed).loginOnExpiry();
    if (foodArray_.empty()) request.busy(kQueryText);
    auto reply = request.send(this, &WeekMenuViewController::dishesArrived).orElse(&WeekMenuViewController::failed);
    if (!reply.sent()) endRefreshing();
}

void WeekMenuViewController::dishesArrived(const hv::Json& answer) {
    // Replaced whole before the reload, because the row callbacks index foodArray_ directly.
    foodArray_ = RestaInfo::saleAreasFrom(answer);
    endRefreshing();
    tableView()->reloadData();
}

// Independent of the dish query, so either answer may come first; the footer is filled at
// whichever point finds both the view and the announcements.
void WeekMenuViewController::queryAnnounceForDish() {
    auto request = ServerRequest::post(kAnnouncementsPath);
    request.needsNetwork(NetworkCheck::kMessageExclaimed).loginOnExpiry();
    if (announceArray_.empty()) request.busy(kQueryText);
    request.send(this, &WeekMenuViewController::announcementsArrived).orElse(&WeekMenuViewController::failed);
}

void WeekMenuViewController::announcementsArrived(const hv::Json& answer) {
    announceArray_ = hv::recordsAt<HtmlDoc>(answer, "announcements");
    // A footer already showing (the dishes came first) takes them now; otherwise the
    // footer takes them when the table next asks for it.
    if (foodFooterView_ && !foodFooterView_->hasAnnouncements() && !announceArray_.empty())
        foodFooterView_->setAnnounceArray(announceArray_);
}

// The three queries share this handler, so a failure of any of them ends the header's refresh
// before the message shows.
void WeekMenuViewController::failed(const hv::HttpError& error) {
    endRefreshing();
    ErrorMessage::showError(error, true, this);
}

void WeekMenuViewController::endRefreshing() {
    if (auto header = hv::RefreshHeader::of(*tableView())) header->endRefreshing();
}

void WeekMenuViewController::headerRereshing() {
    if (!NetworkCheck::isReachable("無可用的網絡連結！")) return endRefreshing();
    // A pull with a chosen restaurant skips the tree and asks for its dishes directly.
    if (!restNo_.empty()) queryDishes(restNo_);
    else queryRestaurants();
}

void WeekMenuViewController::searchFoodWithRestaNo(const std::string& restaNo, const std::string& text) {
    // Both are stored before the refresh starts, because headerRereshing chooses its request by
    // restNo_.
    restText_ = text;
    restNo_ = restaNo;
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
    else headerRereshing();
}

void WeekMenuViewController::leftBtnItemClick() {
    // Forgetting the choice and both views lets a later appearance start over with the first
    // restaurant; restaurantsArrived would otherwise ask for the old one.
    restNo_.clear();
    restText_.clear();
    restaurantView_.reset();
    foodFooterView_.reset();
    tableView()->endEditing(true);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::size_t WeekMenuViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // With three areas, sections 1 to 3 have rows; section 0 and anything past 3 have none.
    return section == 0 || section > foodArray_.size() ? 0 : foodArray_[section - 1].dishes.size();
}

hv::TableViewCellPtr WeekMenuViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = FoodMenuNewCell::foodMenuNewCellWithTableView(table);
    // Relies on numberOfRowsInSection giving rows only to sections from 1 to foodArray_.size(), as
    // nothing is checked here.
    const RestaInfo& area = foodArray_[path.section - 1];
    cell->setDishInfo(area.dishes[path.row]);
    cell->setReastName(area.areaName);
    return cell;
}

std::optional<double> WeekMenuViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return FoodMenuNewCell::kHeight;
}

std::optional<double> WeekMenuViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? RestaurantView::kHeight : 0.1;
}

std::optional<double> WeekMenuViewController::heightForFooterInSection(hv::TableView&, std::size_t section) {
    // The tall footer belongs to the last section. With no areas that is section 0, which then
    // carries picker and footer together.
    return section == foodArray_.size() ? footerHeight() : 0.1;
}

double WeekMenuViewController::footerHeight() {
    return hv::Screen::mainSize().height / 3;
}

hv::ViewPtr WeekMenuViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    if (section != 0) return thinView();
    // Rebuilt while nothing is chosen, so that it offers the newest tree; once a restaurant is
    // chosen the same view stays, with its text and wheels.
    if (restNo_.empty() || !restaurantView_) {
        restaurantView_ = std::make_shared<RestaurantView>();
        restaurantView_->setPlaces(positionArray_, restText_,
                                   hv::guarded(this, [this](const std::string& restaNo, const std::string& text) {
                                       searchFoodWithRestaNo(restaNo, text);
                                   }));
    }
    return restaurantView_;
}

hv::ViewPtr WeekMenuViewController::viewForFooterInSection(hv::TableView&, std::size_t section) {
    if (section != foodArray_.size()) return thinView();
    if (!foodFooterView_) {
        foodFooterView_ = std::make_shared<FoodFooterView>(footerHeight());
        foodFooterView_->opened = hv::guarded(this, [this](const HtmlDoc& doc) { openAnnouncement(doc); });
        if (!announceArray_.empty()) foodFooterView_->setAnnounceArray(announceArray_);
    } else if (!foodFooterView_->hasAnnouncements() && !announceArray_.empty()) {
        // Reached when the view was made before the announcements came; one that already has some
        // is not filled again.
        foodFooterView_->setAnnounceArray(announceArray_);
    }
    return foodFooterView_;
}

void WeekMenuViewController::openAnnouncement(const HtmlDoc& doc) {
    Navigator::push(*this, "Announcement", "DetailViewController", hv::Json{{"htmDoc", hv::recordToJson(doc)}});
}

void WeekMenuViewController::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // Section 0 is refused first, since section - 1 names no sale area there.
    if (path.section == 0 || path.section > foodArray_.size()) return;
    const auto& dishes = foodArray_[path.section - 1].dishes;
    if (path.row >= dishes.size() || !food_ || !navigationController()) return;
    food_->setDish(dishes[path.row]);
    tableView()->endEditing(true);
    navigationController()->pushViewController(food_, true);
}
