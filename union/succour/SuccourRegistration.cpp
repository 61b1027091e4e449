/*
 * Registers a factory for each hardship-aid screen under its storyboard name and identifier.
 */
#include "union/succour/SuccourRegistration.h"

#include "platform/ui/Storyboard.h"
#include "union/succour/HardshipAidViewController.h"
#include "union/succour/SuccourApplicationsViewController.h"

void registerSuccour() {
    using hv::Storyboard;
    Storyboard::registerController(HardshipAidViewController::kStoryboard, HardshipAidViewController::kIdentifier,
                                   [] { return std::make_shared<HardshipAidViewController>(); });
    // HardshipAidViewController pushes this screen with its own kStoryboard, so the two classes
    // must keep the same storyboard name.
    Storyboard::registerController(SuccourApplicationsViewController::kStoryboard,
                                   SuccourApplicationsViewController::kIdentifier,
                                   [] { return std::make_shared<SuccourApplicationsViewController>(); });
}
