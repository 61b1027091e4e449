#include "mall/order/OrderRegistration.h"

#include "mall/order/PaymentCodeViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Storyboard.h"

void registerMallOrder() {
    using hv::Storyboard;
    // The page that placed the order hands over its payment number ("paymentNo");
    // a payment that gives none opens it without one.
    Storyboard::registerController(
        PaymentCodeViewController::kStoryboard, PaymentCodeViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto vc = std::make_shared<PaymentCodeViewController>();
            if (const hv::Json* number = hv::jsonFind(values, "paymentNo"); number && !number->is_null())
                vc->setPaymentNo(hv::jsonAsText(*number));
            return vc;
        }));
}
