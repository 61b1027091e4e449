#include "news/NewsRegistration.h"

#include "news/comments/AnnLeaveMsgViewController.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "platform/ui/Storyboard.h"

void registerNews() {
    using hv::Storyboard;
    Storyboard::registerController(AnnounceDetailViewController::kStoryboard, AnnounceDetailViewController::kIdentifier,
                                   [] { return std::make_shared<AnnounceDetailViewController>(); });
    Storyboard::registerController(AnnLeaveMsgViewController::kStoryboard, AnnLeaveMsgViewController::kIdentifier,
                                   [] { return std::make_shared<AnnLeaveMsgViewController>(); });
}
