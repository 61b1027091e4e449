/*
 * Reads the app's lock switch and the stored pattern afresh on each call, keeping no state of its
 * own.
 */
#include "account/lock/GestureLockRule.h"

#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockViewController.h"
#include "core/AppDelegate.h"

bool GestureLockRule::guards() { return AppDelegate::shared().gesturePwdOpen; }

int GestureLockRule::passMode() {
    return GestureLockPassword::loadLockPassword() ? GestureLockViewController::Check : GestureLockViewController::Create;
}
