/*
 * Registers six order pages with the "Mine" storyboard, each under its identifier with a factory
 * that fills it from JSON values. registerMyOrders hands each page's fill function to
 * registerOrderPage, which wraps it in the factory. When the storyboard runs a factory, a new page
 * is made, filled and returned. The registration therefore has to happen before these screens are
 * opened by identifier.
 */
#include "mall/order/MyOrderRegistration.h"

#include <functional>
#include <string>
#include <vector>

#include "mall/order/CommentFormViewController.h"
#include "mall/order/CouponCodeViewController.h"
#include "mall/order/MyOrdersViewController.h"
#include "mall/order/OrderDetailViewController.h"
#include "mall/order/RefundDetailViewController.h"
#include "mall/order/RefundRequestViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Storyboard.h"

namespace {

// The order as "order" (what the list hands over), or its fields side by side (hv's
// `open Mine checkTVC orderNo=... paymentNo=...`).
OrderInfo orderIn(const hv::Json& values) {
    // An "order" that is not an object is ignored and the outer values are read instead. {"order":
    // {"orderNo": "7"}} and {"orderNo": "7"} both give an order built from the fields around "7".
    const hv::Json* order = hv::jsonFind(values, "order");
    return hv::recordFromJson<OrderInfo>(order && order->is_object() ? *order : values);
}

// Page can't be deduced from a lambda passed as a std::function, so each call names it; that also
// fixes the type behind the lambdas' auto parameter.
template <class Page>
void registerOrderPage(const char* identifier, std::function<void(Page&, const hv::Json&)> fill) {
    // The factory runs after this function has returned, so it keeps its own copy of fill. The
    // page is filled before it is handed back, so its receiver finds the setters already called.
    hv::Storyboard::registerController(
        "Mine", identifier, hv::Storyboard::ValuesFactory([fill](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto page = std::make_shared<Page>();
            fill(*page, values);
            return page;
        }));
}

}  // namespace

void registerMyOrders() {
    // The list page copies its tag into the request when its view loads, so the tag has to arrive
    // with the values here.
    registerOrderPage<MyOrdersViewController>(MyOrdersViewController::kIdentifier, [](auto& page, const hv::Json& v) {
        page.setTag(hv::jsonText(v, "tag"));
    });
    registerOrderPage<CouponCodeViewController>(CouponCodeViewController::kIdentifier,
                                                [](auto& page, const hv::Json& v) { page.setOrder(orderIn(v)); });
    registerOrderPage<OrderDetailViewController>(OrderDetailViewController::kIdentifier,
                                                 [](auto& page, const hv::Json& v) {
                                                     page.setTag(hv::jsonText(v, "tag"));
                                                     page.setOrderInfo(orderIn(v));
                                                 });
    registerOrderPage<CommentFormViewController>(CommentFormViewController::kIdentifier,
                                                 [](auto& page, const hv::Json& v) { page.setOrder(orderIn(v)); });
    // The order's codes ("passwdArray", or one "paymentNo") and what it cost.
    registerOrderPage<RefundRequestViewController>(RefundRequestViewController::kIdentifier,
                                                   [](auto& page, const hv::Json& v) {
                                                       std::vector<std::string> codes;
                                                       // An array wins over "paymentNo" even when it is
                                                       // empty: {"passwdArray": [], "paymentNo": "12"}
                                                       // gives no codes, while {"paymentNo": "12"} gives
                                                       // one. An empty "paymentNo" adds nothing, so it
                                                       // never becomes a blank code.
                                                       if (const hv::Json* list = hv::jsonFind(v, "passwdArray");
                                                           list && list->is_array())
                                                           for (const hv::Json& code : *list) codes.push_back(hv::jsonAsText(code));
                                                       else if (const std::string one = hv::jsonText(v, "paymentNo"); !one.empty())
                                                           codes.push_back(one);
                                                       page.setPasswdArray(std::move(codes));
                                                       page.setTotalPrice(hv::jsonDouble(v, "totalPrice"));
                                                   });
    // Amount, route and date are all passed on as text; nothing is parsed or reformatted at this
    // point.
    registerOrderPage<RefundDetailViewController>(RefundDetailViewController::kIdentifier,
                                                  [](auto& page, const hv::Json& v) {
                                                      page.setRefundMoney(hv::jsonText(v, "refundMoney"));
                                                      page.setRefundRoute(hv::jsonText(v, "refundRoute"));
                                                      page.setRefundDate(hv::jsonText(v, "refundDate"));
                                                  });
}
