/*
 * Ties the mall front page's storyboard and identifier to a factory that makes a new controller at
 * each call.
 */
#include "mall/front/FrontRegistration.h"

#include "mall/front/MallFrontViewController.h"
#include "platform/ui/Storyboard.h"

void registerMallFront() {
    hv::Storyboard::registerController(MallFrontViewController::kStoryboard, MallFrontViewController::kIdentifier,
                                       [] { return std::make_shared<MallFrontViewController>(); });
}
