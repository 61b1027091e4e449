#include "app/frame/HVTabBarViewController.h"

#include "app/core/AppDelegate.h"
#include "app/core/ErrorMessage.h"
#include "app/core/MixUtil.h"
#include "app/core/NetworkCheck.h"
#include "app/core/ServerRequest.h"
#include "app/core/UnreadBadge.h"
#include "platform/core/Guarded.h"
#include "platform/ui/TabBarItem.h"

void HVTabBarViewController::viewDidAppear(bool animated) {
    hv::TabBarController::viewDidAppear(animated);
    // Overlapping queries are allowed (the last answer wins); only the timer is single.
    hv::RunLoop::main().schedule(hv::Seconds(2.0), hv::guarded(this, [this] {
        queryUnReadedMsg();
    }));
}

void HVTabBarViewController::queryUnReadedMsg() {
    auto& app = AppDelegate::shared();
    if (!NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed)) return;
    if (!app.isLogined()) return;
    ServerRequest::post("au/personalsetupservice_queryUnreadedTypeMessageCount.action")
        .send(*this, [this](const hv::Json& answer) {
            if (viewControllers().size() <= kMineTab) return;
            auto counts = hv::jsonFind(answer, "typeMessageCount");
            UnreadBadge::apply(counts, &viewControllers()[kMineTab]->tabBarItem());
        });
}
