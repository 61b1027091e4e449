#include "app/core/NetworkCheck.h"

#include "app/core/AppDelegate.h"
#include "app/core/MixUtil.h"

bool NetworkCheck::isOnline() { return AppDelegate::shared().netWorkStatus >= 1; }

bool NetworkCheck::isReachable(const char* message) {
    if (isOnline()) return true;
    MixUtil::showError(message);
    return false;
}
