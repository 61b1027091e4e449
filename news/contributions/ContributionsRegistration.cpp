/*
 * Ties the six contribution screens to their identifiers by registering one factory for each under
 * a shared storyboard name. It has to run before a screen is opened by its identifier, and a new
 * screen of this group needs its own entry here.
 */
#include "news/contributions/ContributionsRegistration.h"

#include "news/contributions/ContributionsHomeViewController.h"
#include "news/contributions/ContributionCountsViewController.h"
#include "news/contributions/IWantToContributeForPhotosViewController.h"
#include "news/contributions/IWantToContributeForWordsViewController.h"
#include "news/contributions/MyContributionsTableViewController.h"
#include "news/contributions/ContributionThemeViewController.h"
#include "platform/ui/Storyboard.h"

void registerContributions() {
    using hv::Storyboard;
    // Has to equal the kStoryboard constants that the controllers pass when they push one another.
    constexpr const char* S = "Service";
    // The factory makes a fresh instance per call, held by a shared_ptr because the controller
    // calls shared_from_this() when building its pages.
    Storyboard::registerController(S, ContributionsHomeViewController::kIdentifier, [] { return std::make_shared<ContributionsHomeViewController>(); });
    Storyboard::registerController(S, ContributionThemeViewController::kIdentifier, [] { return std::make_shared<ContributionThemeViewController>(); });
    Storyboard::registerController(S, IWantToContributeForWordsViewController::kIdentifier,
                                   [] { return std::make_shared<IWantToContributeForWordsViewController>(); });
    Storyboard::registerController(S, IWantToContributeForPhotosViewController::kIdentifier,
                                   [] { return std::make_shared<IWantToContributeForPhotosViewController>(); });
    Storyboard::registerController(S, MyContributionsTableViewController::kIdentifier, [] { return std::make_shared<MyContributionsTableViewController>(); });
    Storyboard::registerController(S, ContributionCountsViewController::kIdentifier, [] { return std::make_shared<ContributionCountsViewController>(); });
}
