/*
 * Queries the credits each time the screen appears and passes the reply's record to the sheet. The
 * offline cover holds a callback into the same `queryData`. Queries are numbered, so a reply that
 * has been overtaken by a newer query is dropped.
 */
#include "profile/credits/EducationViewController.h"

#include "core/BusyOverlay.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "profile/credits/EducationView.h"
#include "ui/placeholders/OfflineCover.h"

EducationViewController::EducationViewController() {
    setTitle("教育訓練");
    setHidesBottomBarWhenPushed(true);
}

// Defined here, where OfflineCover is a complete type, as deleting it through the `unique_ptr`
// requires.
EducationViewController::~EducationViewController() = default;

void EducationViewController::viewDidLoad() {
    const hv::Size screen = hv::Screen::mainSize();
    eduView_ = EducationView::create(hv::Rect(0, 0, screen.width, screen.height - 44));
    view()->addSubview(eduView_);
    // Must exist before the first query, because `queryData` dereferences it.
    netView_ = std::make_unique<OfflineCover>(view(), hv::guarded(this, [this] { queryData(); }));
}

void EducationViewController::viewDidAppear(bool) {
    const hv::Size screen = hv::Screen::mainSize();
    // Keeps the origin and takes only the size anew from the current screen.
    hv::Rect f = eduView_->frame();
    eduView_->setFrame(hv::Rect(f.x(), f.y(), screen.width, screen.height - 44));
    queryData();
}

void EducationViewController::queryData() {
    // If query 2 starts before reply 1 arrives, reply 1 carries 1 against a counter of 2 and is
    // ignored.
    const unsigned query = ++queries_;
    ServerRequest::post(kQueryPath)
        .needsNetwork(*netView_)
        .busy(BusyOverlay::kQueryText)
        .loginOnExpiry()
        .send(this, [this, query](const hv::Json& reply) { scoreArrived(query, reply); });
}

void EducationViewController::scoreArrived(unsigned query, const hv::Json& reply) {
    if (query != queries_) return;  // a later query is on its way
    // A reply without the key passes null on, which empties the sheet instead of leaving the
    // previous figures.
    const hv::Json* record = hv::jsonFind(reply, "eduScore");
    eduView_->setEduDic(record ? *record : hv::Json(nullptr));
    eduView_->reloadData();
}
