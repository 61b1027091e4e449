#include "app/frame/HVTabBarViewController.h"

#include "app/core/AppDelegate.h"
#include "app/core/ErrorMessage.h"
#include "app/core/MixUtil.h"
#include "app/core/ServerRequest.h"
#include "app/core/UnreadBadge.h"
#include "platform/ui/TabBarItem.h"

void HVTabBarViewController::viewDidAppear(bool animated) {
    hv::TabBarController::viewDidAppear(animated);
    std::weak_ptr<HVTabBarViewController> weak =
        std::static_pointer_cast<HVTabBarViewController>(shared_from_this());
    // Overlapping queries are allowed (the last answer wins); only the timer is single.
    hv::RunLoop::main().schedule(hv::Seconds(2.0), [weak] {
        if (auto self = weak.lock()) self->queryUnReadedMsg();
    });
}

void HVTabBarViewController::queryUnReadedMsg() {
    auto& app = AppDelegate::shared();
    if (app.netWorkStatus <= 0) {
        MixUtil::showError("網絡不給力！");
        return;
    }
    if (!app.isLogined()) return;
    std::weak_ptr<HVTabBarViewController> weak =
        std::static_pointer_cast<HVTabBarViewController>(shared_from_this());
    ServerRequest::post("au/personalsetupservice_queryUnreadedTypeMessageCount.action")
        .send(
            [weak](const hv::Json& answer) {
                auto self = weak.lock();
                if (!self || self->viewControllers().size() <= kMineTab) return;
                auto counts = hv::jsonFind(answer, "typeMessageCount");
                self->viewControllers()[kMineTab]->tabBarItem().setBadgeValue(
                    unreadBadgeText(counts ? *counts : hv::Json()));
            },
            [weak](const hv::HttpError& error) {
                if (auto self = weak.lock()) ErrorMessage::showError(error, false, self.get());
            });
}
