#include "campus/canteen/CanteenRegistration.h"

#include "campus/canteen/FoodDetailViewController.h"
#include "campus/canteen/WeekMenuViewController.h"
#include "platform/ui/Storyboard.h"

void registerCanteen() {
    using hv::Storyboard;
    Storyboard::registerController(WeekMenuViewController::kStoryboard, WeekMenuViewController::kIdentifier,
                                   [] { return std::make_shared<WeekMenuViewController>(); });
    Storyboard::registerController(FoodDetailViewController::kStoryboard, FoodDetailViewController::kIdentifier,
                                   [] { return std::make_shared<FoodDetailViewController>(); });
}
