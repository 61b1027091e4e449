/*
 * Registers the home tab's root and the nib of its tile cell. It has to run before
 * registerAppFrame, which gives a plain root to storyboards that do not exist yet.
 */
#include "app/AppRegistration.h"
#include "app/HVNavigationController.h"
#include "app/WelcomeTableViewController.h"
#include "app/subMenuCollectionCell.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Storyboard.h"

void registerHomeScreens() {
    hv::Storyboard::registerInitial("Welcome", [] {
        return std::make_shared<HVNavigationController>(std::make_shared<WelcomeTableViewController>());
    });
    if (!hv::NibRegistry::hasNib(subMenuCollectionCell::kNibName)) subMenuCollectionCell::registerNib();
}
