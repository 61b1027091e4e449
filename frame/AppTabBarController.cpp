/*
 * Refreshes the unread badge of the Mine tab: each appearance schedules a query, and the server's
 * answer is handed to UnreadBadge together with the tab's item.
 */
#include "frame/AppTabBarController.h"

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "core/UnreadBadge.h"
#include "platform/core/Guarded.h"
#include "platform/ui/TabBarItem.h"

void AppTabBarController::viewDidAppear(bool animated) {
    hv::TabBarController::viewDidAppear(animated);
    // Overlapping queries are allowed (the last answer wins); only the timer is single.
    hv::RunLoop::main().schedule(hv::Seconds(2.0), hv::guarded(this, [this] {
        queryUnReadedMsg();
    }));
}

void AppTabBarController::queryUnReadedMsg() {
    auto& app = AppDelegate::shared();
    // Reachability and login are checked when the timer fires, not when the frame appears, so a
    // login completed within those two seconds still counts.
    if (!NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed)) return;
    if (!app.isLogined()) return;
    ServerRequest::post("au/personalsetupservice_queryUnreadedTypeMessageCount.action")
        .send(this, [this](const hv::Json& answer) {
            // Index 3 needs at least four tabs; with fewer, the answer is dropped before the
            // lookup.
            if (viewControllers().size() <= kMineTab) return;
            auto counts = hv::jsonFind(answer, "typeMessageCount");
            UnreadBadge::apply(counts, &viewControllers()[kMineTab]->tabBarItem());
        });
}
