/*
 * Registers a factory for each of five canteen screens under its storyboard name and identifier,
 * so that a screen can be made from those two names alone.
 */
#include "campus/canteen/CanteenRegistration.h"

#include "campus/canteen/FoodAppealViewController.h"
#include "campus/canteen/FoodComplaintViewController.h"
#include "campus/canteen/FoodDetailViewController.h"
#include "campus/canteen/FoodSearchViewController.h"
#include "campus/canteen/WeekMenuViewController.h"
#include "platform/ui/Storyboard.h"

// Has to run before one of these screens is requested by name. Each factory call makes a new
// controller, so nothing carries over from an earlier opening, and the lambdas capture nothing, so
// they may be kept as long as the storyboard needs them.
void registerCanteen() {
    using hv::Storyboard;
    Storyboard::registerController(WeekMenuViewController::kStoryboard, WeekMenuViewController::kIdentifier,
                                   [] { return std::make_shared<WeekMenuViewController>(); });
    Storyboard::registerController(FoodDetailViewController::kStoryboard, FoodDetailViewController::kIdentifier,
                                   [] { return std::make_shared<FoodDetailViewController>(); });
    Storyboard::registerController(FoodSearchViewController::kStoryboard, FoodSearchViewController::kIdentifier,
                                   [] { return std::make_shared<FoodSearchViewController>(); });
    Storyboard::registerController(FoodAppealViewController::kStoryboard, FoodAppealViewController::kIdentifier,
                                   [] { return std::make_shared<FoodAppealViewController>(); });
    Storyboard::registerController(FoodComplaintViewController::kStoryboard, FoodComplaintViewController::kIdentifier,
                                   [] { return std::make_shared<FoodComplaintViewController>(); });
}
