/*
 * Sets up the Mine tab: its root page inside a navigation controller, the favourites page, the
 * segues that leave the root page, and the tile cell's nib. Controllers and segues are tied
 * together by identifier text alone.
 */
#include "app/AppRegistration.h"
#include "app/HVNavigationController.h"
#include "app/MineCollectionViewCell.h"
#include "app/MineWelcomeTableViewController.h"
#include "app/MyFavourateTableViewController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Storyboard.h"

void registerMineScreens() {
    using hv::Storyboard;
    using Kind = hv::StoryboardSegue::Kind;
    // Local strings, because the factory below captures them by value and can run after this
    // function has returned.
    const std::string mine = MineWelcomeTableViewController::kStoryboard;
    const std::string page = MineWelcomeTableViewController::kIdentifier;

    Storyboard::registerController(mine, page, [] { return std::make_shared<MineWelcomeTableViewController>(); });
    Storyboard::registerInitial(mine, [mine, page]() -> std::shared_ptr<hv::ViewController> {
        // Goes through the storyboard instead of constructing the page directly, so the tab's root
        // comes from the factory registered above under the same identifier.
        auto root = Storyboard::storyboardWithName(mine)->instantiateViewControllerWithIdentifier(page);
        return std::make_shared<HVNavigationController>(root);
    });
    Storyboard::registerController(mine, "myFavourate", [] { return std::make_shared<MyFavourateTableViewController>(); });

    // Destinations owned by other parts (message centre, personal information,
    // settings) open once those parts register them.
    Storyboard::registerSegue(mine, page, MineWelcomeTableViewController::kFavorSegue, "myFavourate", Kind::Push);
    // The segue carries only the destination's identifier, so it can be registered before its
    // controller.
    Storyboard::registerSegue(mine, page, MineWelcomeTableViewController::kMessageSegue, "myMessage", Kind::Push);
    Storyboard::registerSegue(mine, page, MineWelcomeTableViewController::kUserInfoSegue, "userInfoTVC", Kind::Push);
    Storyboard::registerSegue(mine, page, MineWelcomeTableViewController::kSettingSegue, "PreferenceTableViewController",
                              Kind::Push);

    hv::NibRegistry::registerNib(MineCollectionViewCell::kNibName, [] { return std::make_shared<MineCollectionViewCell>(); });
}
