/*
 * Fills the AppServices entry that builds the gesture lock, so callers choose mode and delegate
 * without knowing the controller's class.
 */
#include "app/AppRegistration.h"
#include "app/AppServices.h"
#include "app/LLLockResultDelegate.h"
#include "app/LLLockViewController.h"

void registerGestureLock() {
    AppServices::shared().makeLockViewController = [](int type, std::shared_ptr<LLLockResultDelegate> delegate) {
        auto vc = std::make_shared<LLLockViewController>();
        vc->nLockViewType = type;
        vc->lockDelegate = delegate;
        return std::static_pointer_cast<hv::ViewController>(vc);
    };
}
