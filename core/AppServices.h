#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv {
class ViewController;
}
class GestureLockResultDelegate;

// Seams between the app frame and services that other parts of the app own (the
// version checker, the sharing registration, the learning downloads, the gesture
// lock). Each owner fills its entry when it registers; the frame calls an empty
// entry as a no-op with a log line, so the frame runs before every owner exists.
struct AppServices {
    static AppServices& shared();

    // Hooks several modules add to (each pushes its own; none wraps another's).
    std::vector<std::function<void()>> registerSharing;      // sharing platforms
    std::vector<std::function<void()>> registerServiceKeys;  // share-menu kit and SMS-verification client keys
    std::function<void(bool)> setVersionCheckDebug;         // version checker's debug mode
    std::function<void()> checkNewVersion;                  // ask for a newer build
    std::function<void(const hv::Json&)> upgradeAppWithNotification;
    std::function<void()> pauseAllDownloads;                // learning downloads
    std::function<int()> currentDownloadTaskNum;
    // Makes the gesture-lock screen for a mode (0 check, 1 create, 2 modify) reporting
    // to `delegate` (held weakly by the screen).
    std::function<std::shared_ptr<hv::ViewController>(int type, std::shared_ptr<GestureLockResultDelegate> delegate)>
        makeLockViewController;

    // Calls `fn` when set, else logs that `what` is not available in this build.
    template <class F, class... A>
    static void call(const F& fn, const char* what, A&&... args) {
        if (fn) fn(std::forward<A>(args)...);
        else skipped(what);
    }
    // Calls every hook of a list, or logs that `what` is not available when it is empty.
    static void callAll(const std::vector<std::function<void()>>& hooks, const char* what) {
        if (hooks.empty()) skipped(what);
        for (const auto& hook : hooks) hook();
    }
    static void skipped(const char* what);
};
