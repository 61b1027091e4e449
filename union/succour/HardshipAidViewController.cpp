/*
 * Puts four aid tables side by side in a paging scroll view under a segmented control and keeps
 * the two in step: choosing a segment scrolls the pages, and a page at rest selects its segment.
 * One request brings the records of the four kinds, and its whole answer goes to each table.
 * Opening a kind's list notes the kind's number, which the next appearance turns back into a tab.
 * The tabs, pages and tables are built in viewDidLoad and used unchecked afterwards.
 */
#include "union/succour/HardshipAidViewController.h"

#include <algorithm>
#include <string>

#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "ui/bars/BackBarButton.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "union/succour/AidKind.h"
#include "union/succour/AidKindTable.h"
#include "union/succour/SuccourApplicationsViewController.h"

void HardshipAidViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("困難幫扶");
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    std::vector<std::string> titles;
    // Segment i, page i and tables_[i] all stand for AidKind::all()[i]; changing that order in one
    // place alone would put records under the wrong title.
    for (const auto& kind : AidKind::all()) titles.push_back(kind.tabTitle);
    tabs_ = std::make_shared<FlatSegmentedControl>(titles);
    tabs_->setFrame(hv::Rect(0, 0, W, 35));
    tabs_->setFontSize(16);
    tabs_->setSelectedSegmentIndex(0);
    tabs_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { tabChosen(); }));
    view()->addSubview(tabs_);

    pages_ = std::make_shared<hv::ScrollView>(hv::Rect(0, 35, W, H - 35));
    // Four pages wide, to match tables_; the zero height leaves nothing to scroll vertically.
    pages_->setContentSize({4 * W, 0});
    pages_->setPagingEnabled(true);
    pages_->setScrollDelegate(hv::sharedFrom(this));
    view()->addSubview(pages_);

    auto self = std::static_pointer_cast<hv::ViewController>(shared_from_this());
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        tables_[i] = AidKindTable::make(AidKind::all()[i], hv::Rect(double(i) * W, 0, W, pages_->frame().height() - 64),
                                        self);
        tables_[i]->onShowAll = hv::guarded(this, [this](const AidKind& kind) { showAll(kind); });
        pages_->addSubview(tables_[i]->tableView());
    }

    BackBarButton::install(*this, hv::guarded(this, [this] { leave(); }));
}

void HardshipAidViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Back from a kind's list, on that kind's tab; else on the first.
    const int tab = kindBeforePush_ > 0 ? kindBeforePush_ - 1 : 0;
    // Kinds count from 1 and tabs from 0: after the list of kind 3 this is tab 2, and with pages
    // 375 wide the offset becomes 750.
    tabs_->setSelectedSegmentIndex(tab);
    pages_->setContentOffset({tab * pages_->frame().width(), 0}, true);
    querySucApplyByEmp();
}

void HardshipAidViewController::querySucApplyByEmp() {
    // A session that ended while the screen stayed open leaves no member to ask for:
    // nothing goes out with an empty number; the member logs in again, or, backing out
    // of the login, leaves this screen too.
    auto user = User::stored();
    // This test has to come before the request, which reads user->userNo without checking user
    // again.
    if (loginGate_.holdUnlessLoggedIn(user && !user->userNo.empty(), *this)) return;
    ServerRequest::post(kRecordsPath)
        .params(hv::Json{{"empNo", user->userNo}})
        .loginOnExpiry()
        .send(this, &HardshipAidViewController::recordsArrived);
}

void HardshipAidViewController::recordsArrived(const hv::Json& answer) {
    // A kind missing from the answer empties its tab.
    for (auto& table : tables_) table->records().show(answer);
}

void HardshipAidViewController::tabChosen() {
    // Keeps an index outside the four pages, such as -1 for no selection, from scrolling past
    // either end.
    const int index = std::clamp(tabs_->selectedSegmentIndex(), 0, 3);
    pages_->setContentOffset({index * pages_->frame().width(), 0}, true);
}

void HardshipAidViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    const double width = scroll.frame().width();
    if (&scroll != pages_.get() || width <= 0) return;
    // Only a page at rest picks its tab; a scroll in motion changes nothing.
    const double page = scroll.contentOffset().x / width;
    // The comparison is exact: at width 375 an offset of 750 gives 2 and picks the third tab,
    // while 800 gives about 2.13 and matches none.
    for (int i = 0; i < 4; ++i)
        if (page == i) tabs_->setSelectedSegmentIndex(i);
}

void HardshipAidViewController::showAll(const AidKind& kind) {
    // Stored for viewWillAppear on the way back. The code must start with a number, or std::stoi
    // throws.
    kindBeforePush_ = std::stoi(kind.code);
    Navigator::push<SuccourApplicationsViewController>(*this, kStoryboard, SuccourApplicationsViewController::kIdentifier,
                                                       [&](SuccourApplicationsViewController& list) {
                                                           list.setTitle(kind.listTitle);
                                                           list.setType(kind.code);
                                                       });
}

void HardshipAidViewController::leave() {
    kindBeforePush_ = 0;
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
