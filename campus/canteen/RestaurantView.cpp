/*
 * Offers the place tree in a two-wheel sheet attached to a text field. setPlaces stores the tree,
 * picks the text to show and builds the wheels; a confirmed choice comes back to checked as two
 * row numbers, which index the stored tree and yield the restaurant number for the callback.
 */
#include "campus/canteen/RestaurantView.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "ui/pickers/PickerSheet.h"

namespace {
// One missing name is enough for kNoName, so the opening text is never half a pair.
std::string pairText(const RestaInfo& position, const RestaInfo& restaurant) {
    if (position.areaName.empty() || restaurant.areaName.empty()) return RestaurantView::kNoName;
    return position.areaName + "-" + restaurant.areaName;
}
}  // namespace

RestaurantView::RestaurantView() : hv::View(hv::Rect(0, 0, hv::Screen::mainSize().width, kHeight)) {
    restTextField = std::make_shared<hv::TextField>(hv::Rect(10, 7, frame().size.width - 20, 31));
    restTextField->setAccessibilityIdentifier("restTextField");
    restTextField->setPlaceholder("餐廳");
    addSubview(restTextField);
    sheet_ = PickerSheet::make("restaurantPicker");
}

void RestaurantView::setPlaces(std::vector<RestaInfo> places, const std::string& restText, Chosen chosen) {
    // Everything below reads positionArray_, since places has been moved from.
    positionArray_ = std::move(places);
    chosen_ = std::move(chosen);
    const RestaInfo* first = RestaInfo::firstWithRestaurants(positionArray_);
    if (!restText.empty()) restTextField->setText(restText);
    else if (first) restTextField->setText(pairText(*first, first->children.front()));

    std::vector<PickerSheet::Group> groups;
    for (const auto& position : positionArray_) {
        // A position without restaurants keeps its group, so first wheel rows and positionArray_
        // indexes stay equal.
        groups.push_back({position.areaName, {}});
        for (const auto& restaurant : position.children) groups.back().items.push_back(restaurant.areaName);
    }
    // Confirming with an empty second wheel hands nothing on: no restaurant, no request.
    sheet_->setGroups(std::move(groups), hv::guarded(this, [this](const PickerSheet::Choice& choice) {
                          checked(choice.rows[0], choice.rows[1]);
                      }));
    sheet_->attach(*restTextField);
}

void RestaurantView::checked(std::size_t position, std::size_t restaurant) {
    // With no children, restaurant 0 is already out of range and the field keeps its text.
    if (position >= positionArray_.size() || restaurant >= positionArray_[position].children.size()) return;
    const RestaInfo& place = positionArray_[position];
    const RestaInfo& chosenRestaurant = place.children[restaurant];
    restTextField->setText(place.areaName + "-" + chosenRestaurant.areaName);
    endEditing(true);
    if (chosen_) chosen_(chosenRestaurant.areaNo, restTextField->text());
}
