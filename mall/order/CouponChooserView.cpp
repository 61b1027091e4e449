/*
 * Builds a panel with a close button above a table, fetches the coupons for the shop set
 * beforehand, and remembers the ticked coupon by its id. A successful answer replaces the rows and
 * reloads the table; taps and clearTick change the stored id and reload too, so the checkmarks are
 * redrawn from that id. The delegate and the host are held weakly and locked at the moment of use.
 */
#include "mall/order/CouponChooserView.h"

#include "core/ErrorMessage.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "mall/order/CouponChoiceDelegate.h"
#include "mall/order/GiftCardRow.h"
#include "platform/foundation/Record.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

// The table is connected here because static_pointer_cast needs a shared_ptr to the view, which
// exists only once make_shared has returned.
std::shared_ptr<CouponChooserView> CouponChooserView::initWithFrame(hv::Rect frame) {
    auto view = std::make_shared<CouponChooserView>(frame);
    view->tab_->setDataSource(std::static_pointer_cast<hv::TableViewDataSource>(view));
    view->tab_->setDelegate(std::static_pointer_cast<hv::TableViewDelegate>(view));
    return view;
}

CouponChooserView::CouponChooserView(hv::Rect frame) : hv::View(frame) {
    setBackgroundColor(hv::Color::white());
    closeBtn_ = std::make_shared<hv::Button>();
    closeBtn_->setFrame(hv::Rect(frame.size.width - 64, 0, 56, 40));
    closeBtn_->setTitle(std::string("關閉"));
    closeBtn_->setTitleColor(hv::Color::gray());
    tab_ = std::make_shared<hv::TableView>(hv::Rect(0, 40, frame.size.width, frame.size.height - 40));
    addSubview(closeBtn_);
    addSubview(tab_);
}

void CouponChooserView::loadData() {
    if (!NetworkCheck::isReachable()) return;
    // "keyword" is sent even when the shop has no id, then as a default Json value.
    hv::Json keyword = shop_.shopInfoId ? hv::Json(*shop_.shopInfoId) : hv::Json();
    ServerRequest::get(kPath)
        .params(hv::Json{{"keyword", keyword}})
        .send(this, &CouponChooserView::couponsArrived)
        .orElse(&CouponChooserView::couponsFailed);
}

void CouponChooserView::couponsArrived(const hv::Json& answer) {
    datas_ = hv::recordsAt<Coupon>(answer, "couponList");
    tab_->reloadData();
}

void CouponChooserView::couponsFailed(const hv::HttpError& error) {
    auto host = host_.lock();
    ErrorMessage::showError(error, true, host.get());
}

void CouponChooserView::clearTick() {
    ticked_.reset();
    tab_->reloadData();
}

hv::TableViewCellPtr CouponChooserView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto row = GiftCardRow::initWithTableView(table);
    if (path.row >= datas_.size()) return row;
    const Coupon& coupon = datas_[path.row];
    row->loadData(coupon, GiftCardRow::thresholdText(coupon));
    // With nothing ticked no row may match, so ticked_ is tested before the ids are compared.
    const bool ticked = ticked_ && coupon.userCouponId == ticked_;
    row->setAccessoryType(ticked ? hv::TableViewCell::AccessoryType::Checkmark : hv::TableViewCell::AccessoryType::None);
    return row;
}

void CouponChooserView::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    if (path.row >= datas_.size()) return;
    // A copy, so the pointer given to the delegate stays valid even if datas_ is replaced during
    // the call.
    const Coupon coupon = datas_[path.row];
    auto delegate = delegate_.lock();
    // A second tap on the ticked coupon takes the tick off, and the delegate's answer is not
    // looked at. With 7 ticked, a tap on 9 that the delegate refuses leaves 7 ticked; without a
    // delegate 9 is taken at once.
    if (ticked_ && coupon.userCouponId == ticked_) {
        ticked_.reset();
        if (delegate) delegate->selectedCoupon(nullptr);
    } else if (!delegate || delegate->selectedCoupon(&coupon)) {
        ticked_ = coupon.userCouponId;
    }
    tab_->reloadData();
}
