#pragma once

// What a page that asked for the gesture lock hears back. The lock holds its
// delegate weakly; a page passes itself (a shared_ptr) to
// AppDelegate::showGestureLockViewController.
class GestureLockResultDelegate {
public:
    virtual ~GestureLockResultDelegate() = default;
    // The stored pattern was drawn (check mode).
    virtual void lockSuccess() = 0;
    // The fifth wrong drawing: the lock is closed and the stored pattern cleared.
    virtual void lockFailure() = 0;
    // The change button: the page presents the lock again in modify mode.
    virtual void updateLockPswd() = 0;
    // The forgot button.
    virtual void forgetLockPswd() = 0;
    // A new pattern was stored (create and modify modes).
    virtual void createSuccess() = 0;
};
