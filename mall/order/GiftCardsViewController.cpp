/*
 * Sets up a coupon list with three tabs and refreshes it when the page appears, unless the login
 * gate holds the page. The tabs share one path and differ in the keyword they send. viewDidLoad
 * must have built the tabs before viewWillAppear uses them.
 */
#include "mall/order/GiftCardsViewController.h"

#include "mall/front/TabbedListsView.h"
#include "mall/order/GiftCardRow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

GiftCardsViewController::GiftCardsViewController() = default;
GiftCardsViewController::~GiftCardsViewController() = default;

void GiftCardsViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("我的禮品卡");
    const auto size = hv::Screen::bounds().size;
    TabbedListsView<Coupon>::Setup setup;
    setup.tabs = {{"未使用", "A", kPath, 0, hv::Json{{"keyword", "A"}}},
                  {"已使用", "B", kPath, 0, hv::Json{{"keyword", "B"}}},
                  {"已過期", "C", kPath, 0, hv::Json{{"keyword", "C"}}}};
    setup.rowsKey = "couponList";
    setup.rowHeight = GiftCardRow::kHeight;
    setup.segmentFrame = hv::Rect(2, 0, size.width - 4, 40);
    // The table starts where the 40-high segment ends and takes the remaining height: 528 on a
    // screen 568 high.
    setup.tableFrame = hv::Rect(0, 40, size.width, size.height - 40);
    setup.answerTotal = true;
    setup.noNetworkMessage = "無可用的網絡連結！";
    setup.cell = [](hv::TableView& table, Coupon& coupon, const std::string&) {
        auto row = GiftCardRow::initWithTableView(table);
        // A coupon an unpaid order holds is not one to spend again until that order lapses.
        row->loadData(coupon, coupon.isHeld == "Y" ? GiftCardRow::kHeldText : GiftCardRow::shopText(coupon));
        return row;
    };
    // weak_from_this is empty unless a shared_ptr already owns the page, so the page has to be
    // created through one. Being weak, it keeps the page and its tabs from owning each other.
    tabs_ = TabbedListsView<Coupon>::make(hv::Rect(0, 0, size.width, size.height), weak_from_this(), std::move(setup));
    view()->addSubview(tabs_);
}

void GiftCardsViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    if (loginGate_.holdUntilLoggedIn(*this)) return;
    tabs_->beginToRefresh();
}
