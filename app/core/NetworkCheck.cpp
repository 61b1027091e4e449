#include "app/core/NetworkCheck.h"

#include "app/core/AppDelegate.h"
#include "app/core/MixUtil.h"

bool NetworkCheck::isReachable(const char* message) {
    if (AppDelegate::shared().netWorkStatus >= 1) return true;
    MixUtil::showError(message);
    return false;
}
