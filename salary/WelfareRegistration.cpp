/*
 * Gives the storyboard registry a factory for the insurance, rewards and party-fee controllers;
 * each lambda captures nothing and builds a new instance per call, so no screen state is shared
 * between two openings.
 */
#include "salary/WelfareRegistration.h"

#include "platform/ui/Storyboard.h"
#include "salary/insurance/InsuranceViewController.h"
#include "salary/partyfee/PartyPayTableViewController.h"
#include "salary/rewards/RewardsDetailTableViewController.h"
#include "salary/rewards/RewardsTableViewController.h"

void registerWelfare() {
    using hv::Storyboard;
    Storyboard::registerController(InsuranceViewController::kStoryboard, InsuranceViewController::kIdentifier,
                                   [] { return std::make_shared<InsuranceViewController>(); });
    Storyboard::registerController(RewardsTableViewController::kStoryboard, RewardsTableViewController::kIdentifier,
                                   [] { return std::make_shared<RewardsTableViewController>(); });
    // The detail screen is filed under the board of the rewards list, with only the identifier
    // being its own, so both must stay on the same storyboard.
    Storyboard::registerController(RewardsTableViewController::kStoryboard,
                                   RewardsDetailTableViewController::kIdentifier,
                                   [] { return std::make_shared<RewardsDetailTableViewController>(); });
    Storyboard::registerController(PartyPayTableViewController::kStoryboard, PartyPayTableViewController::kIdentifier,
                                   [] { return std::make_shared<PartyPayTableViewController>(); });
}
