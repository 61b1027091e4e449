/*
 * Answers from the status the app delegate holds, counting 1 and above as online.
 */
#include "core/NetworkCheck.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"

bool NetworkCheck::isOnline() { return AppDelegate::shared().netWorkStatus >= 1; }

bool NetworkCheck::isReachable(const char* message) {
    if (isOnline()) return true;
    MixUtil::showError(message);
    return false;
}
