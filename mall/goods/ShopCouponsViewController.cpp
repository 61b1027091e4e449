/*
 * Lists a shop's coupons and carries out the taking of one. Each appearance posts for the list,
 * and the answer goes to the record list, which builds a section per coupon through the callbacks
 * set in viewDidLoad. A tap runs through btnAction, which filters it and posts the take; taken or
 * takeFailed then ends it. The sets taking_ and refused_ hold coupon ids, not sections, so they
 * stay right when the list is reloaded. A change to taking_ is followed by a table reload, because
 * the button's state is worked out only while a cell is filled.
 */
#include "mall/goods/ShopCouponsViewController.h"

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "mall/goods/ShopCouponRow.h"
#include "platform/ui/NavigationItem.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace {
// The server's refusals of a take (the limit reached, none left, out of date); other
// failures leave the coupon to be tried again.
bool refusesTake(const hv::HttpError& error) {
    // The status number is consulted only for a failure of the Status kind, so a failure of
    // another kind does not mark the coupon as refused.
    return error.kind == hv::HttpError::Kind::Status && (error.status() == 551 || error.status() == 552);
}
}  // namespace

ShopCouponsViewController::ShopCouponsViewController() = default;

void ShopCouponsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("優惠券");
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "我的禮品卡", hv::BarButtonItem::Style::Plain,
        hv::guarded(this, [this](hv::BarButtonItem&) { Navigator::push(*this, kStoryboard, "MyGiftCardViewController"); })));
    auto head = std::make_shared<hv::ImageView>(hv::Image::named("card_head"));
    head->setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, kHeaderPictureHeight));
    tableView()->setTableHeaderView(head);

    // The list must exist before the first appearance, since couponsArrived and btnAction use
    // datas_ without a null check.
    datas_ = RecordList<Coupon>::handed(*this, {.rowsKey = "shopCouponList", .layout = ListModel::Layout::SectionPerRecord});
    datas_->height = [](const Coupon&) { return ShopCouponRow::kHeight; };
    datas_->cell = [this](hv::TableView& table, Coupon& coupon) {
        auto cell = ShopCouponRow::initWithTableView(table);
        cell->loadData(coupon);
        const auto id = coupon.shopCouponId;
        // Only a take under way turns the button off. A refused coupon keeps a live button, and
        // btnAction answers its tap with a message.
        cell->viewBtn()->setEnabled(!id || !taking_.count(*id));
        // The row's section is looked up at tap time: a reload may have moved the coupon.
        cell->setTakeAction(hv::guarded(this, [this, id] {
            // If the coupon has left the list by the time of the tap, the loop finds nothing and
            // the tap does nothing.
            for (std::size_t i = 0; i < datas_->rows().size(); ++i)
                if (datas_->rows()[i].shopCouponId == id) return btnAction(i);
        }));
        return cell;
    };
}

void ShopCouponsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryShopGard();
}

void ShopCouponsViewController::queryShopGard() {
    // Open to all, with the stored token when there is one; a failure keeps the list.
    ServerRequest::post(kCouponsPath)
        .params({{"keyword", shop_.shopInfoId ? hv::Json(*shop_.shopInfoId) : hv::Json()}})
        .plain()
        .withToken(true)
        .send(this, &ShopCouponsViewController::couponsArrived)
        .orElse([](const hv::HttpError& error) { ErrorMessage::showError(error, false, nullptr); });
}

void ShopCouponsViewController::couponsArrived(const hv::Json& answer) { datas_->show(answer); }

void ShopCouponsViewController::btnAction(std::size_t section) {
    if (section >= datas_->rows().size()) return;
    const Coupon& coupon = datas_->rows()[section];
    // The button's state alone is not relied on: a second call for the same coupon stops here
    // while the first take is pending.
    if (!coupon.shopCouponId || taking_.count(*coupon.shopCouponId)) return;
    // The id is copied because the reference points into the list's rows, which may be replaced
    // before the answer comes; the callbacks capture the copy.
    const long long id = *coupon.shopCouponId;
    // A coupon already refused is answered locally, before the network and login checks, and sends
    // no request.
    if (refused_.count(id)) {
        MixUtil::showError("不能太贪心哦");
        return;
    }
    if (!NetworkCheck::isReachable()) return;
    auto& app = AppDelegate::shared();
    // A user who is not logged in is sent to the login page and the take is dropped; it needs
    // another tap afterwards.
    if (!app.isLogined()) {
        Navigator::push(*this, "Mine", "Login");
        return;
    }
    Coupon take = Coupon::forTaking(app.userNo.value_or(""));
    take.shopInfoId = shop_.shopInfoId;
    take.shopCouponId = id;
    auto reply = ServerRequest::post(kTakePath)
                     .params({{"userCoupon", hv::recordToJson(take)}})
                     .plain()
                     .withToken(true)
                     .send(this, [this, id](const hv::Json& answer) { taken(id, answer); })
                     .orElse([this, id](const hv::HttpError& error) { takeFailed(id, error); });
    // A request that was not sent must not enter taking_, or its button could stay off with no
    // answer to release it.
    if (!reply.sent()) return;
    taking_.insert(id);
    tableView()->reloadData();
}

void ShopCouponsViewController::taken(long long couponId, const hv::Json& answer) {
    // The mark goes before the reload, so the refilled cell finds the button enabled again.
    taking_.erase(couponId);
    tableView()->reloadData();
    // An answer without "userCoupon" releases the button but reports no success.
    if (!hv::jsonFind(answer, "userCoupon")) return;
    refused_.erase(couponId);
    MixUtil::showSuccess("優惠券領取成功");
}

void ShopCouponsViewController::takeFailed(long long couponId, const hv::HttpError& error) {
    taking_.erase(couponId);
    // The refusal is recorded in memory only and lasts as long as this page object.
    if (refusesTake(error)) refused_.insert(couponId);
    tableView()->reloadData();
    ErrorMessage::showError(error, true, this);
}

std::optional<double> ShopCouponsViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    return kGapHeight;
}

hv::ViewPtr ShopCouponsViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    auto gap = std::make_shared<hv::View>(hv::Rect(0, 0, hv::Screen::mainSize().width, kGapHeight));
    gap->setBackgroundColor(hv::Color::white());
    return gap;
}
