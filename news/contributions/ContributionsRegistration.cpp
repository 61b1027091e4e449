#include "news/contributions/ContributionsRegistration.h"

#include "news/contributions/ContributeScrollVC.h"
#include "news/contributions/ContributeVC.h"
#include "news/contributions/IWantToContributeForPhotosViewController.h"
#include "news/contributions/IWantToContributeForWordsViewController.h"
#include "news/contributions/MineHistoryTabVC.h"
#include "news/contributions/ThemeVC.h"
#include "platform/ui/Storyboard.h"

void registerContributions() {
    using hv::Storyboard;
    constexpr const char* S = "Service";
    Storyboard::registerController(S, ContributeScrollVC::kIdentifier, [] { return std::make_shared<ContributeScrollVC>(); });
    Storyboard::registerController(S, ThemeVC::kIdentifier, [] { return std::make_shared<ThemeVC>(); });
    Storyboard::registerController(S, IWantToContributeForWordsViewController::kIdentifier,
                                   [] { return std::make_shared<IWantToContributeForWordsViewController>(); });
    Storyboard::registerController(S, IWantToContributeForPhotosViewController::kIdentifier,
                                   [] { return std::make_shared<IWantToContributeForPhotosViewController>(); });
    Storyboard::registerController(S, MineHistoryTabVC::kIdentifier, [] { return std::make_shared<MineHistoryTabVC>(); });
    Storyboard::registerController(S, ContributeVC::kIdentifier, [] { return std::make_shared<ContributeVC>(); });
}
