/*
 * Tells the storyboard registry how to build each club screen, keyed by the storyboard and
 * identifier constants that the screen's own class holds. Four of the factories make a bare
 * controller; the member list's factory also takes the opener's values, so the group is in place
 * before the view loads. Registration has to run before one of these screens is asked for by name.
 */
#include "union/clubs/ClubsRegistration.h"

#include "platform/ui/Storyboard.h"
#include "union/clubs/ClubAllianceViewController.h"
#include "union/clubs/ClubDetailViewController.h"
#include "union/clubs/ClubJoinFormViewController.h"
#include "union/clubs/UnionMembersTableViewController.h"
#include "union/clubs/UnionPolicyViewController.h"

void registerClubs() {
    using hv::Storyboard;
    Storyboard::registerController(ClubAllianceViewController::kStoryboard, ClubAllianceViewController::kIdentifier,
                                   [] { return std::make_shared<ClubAllianceViewController>(); });
    Storyboard::registerController(ClubDetailViewController::kStoryboard, ClubDetailViewController::kIdentifier,
                                   [] { return std::make_shared<ClubDetailViewController>(); });
    Storyboard::registerController(ClubJoinFormViewController::kStoryboard, ClubJoinFormViewController::kIdentifier,
                                   [] { return std::make_shared<ClubJoinFormViewController>(); });
    // The user information page opens the member list by this name, with the group.
    Storyboard::registerController(
        UnionMembersTableViewController::kStoryboard, UnionMembersTableViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto list = std::make_shared<UnionMembersTableViewController>();
            // Without an object of values the list still opens, with an empty group number and
            // name.
            if (values.is_object()) {
                // Both are set before the list is handed out, because its viewDidLoad draws the
                // header from the name at once.
                list->setGroupNo(hv::jsonText(values, "groupNo"));
                list->setGroupNam(hv::jsonText(values, "groupNam"));
            }
            return list;
        }));
    Storyboard::registerController(UnionPolicyViewController::kStoryboard, UnionPolicyViewController::kIdentifier,
                                   [] { return std::make_shared<UnionPolicyViewController>(); });
}
