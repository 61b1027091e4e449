#include "union/clubs/ClubsRegistration.h"

#include "platform/ui/Storyboard.h"
#include "union/clubs/ClubAllianceViewController.h"
#include "union/clubs/ClubDetailViewController.h"
#include "union/clubs/ClubJoinFormViewController.h"
#include "union/clubs/UnionPolicyViewController.h"

void registerClubs() {
    using hv::Storyboard;
    Storyboard::registerController(ClubAllianceViewController::kStoryboard, ClubAllianceViewController::kIdentifier,
                                   [] { return std::make_shared<ClubAllianceViewController>(); });
    Storyboard::registerController(ClubDetailViewController::kStoryboard, ClubDetailViewController::kIdentifier,
                                   [] { return std::make_shared<ClubDetailViewController>(); });
    Storyboard::registerController(ClubJoinFormViewController::kStoryboard, ClubJoinFormViewController::kIdentifier,
                                   [] { return std::make_shared<ClubJoinFormViewController>(); });
    Storyboard::registerController(UnionPolicyViewController::kStoryboard, UnionPolicyViewController::kIdentifier,
                                   [] { return std::make_shared<UnionPolicyViewController>(); });
}
