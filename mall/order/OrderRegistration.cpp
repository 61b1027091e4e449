#include "mall/order/OrderRegistration.h"

#include "mall/order/AddressChooserViewController.h"
#include "mall/order/AddressEditorViewController.h"
#include "mall/order/AddressManageViewController.h"
#include "mall/order/GiftCardsViewController.h"
#include "mall/order/OrderConfirmViewController.h"
#include "mall/order/PaymentCodeViewController.h"
#include "platform/foundation/Record.h"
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
    Storyboard::registerController(AddressChooserViewController::kStoryboard, AddressChooserViewController::kIdentifier,
                                   Storyboard::Factory([] { return std::make_shared<AddressChooserViewController>(); }));
    Storyboard::registerController(AddressManageViewController::kStoryboard, AddressManageViewController::kIdentifier,
                                   Storyboard::Factory([] { return std::make_shared<AddressManageViewController>(); }));
    // An address to change comes as "userAddress"; without one the editor adds a new one.
    Storyboard::registerController(
        AddressEditorViewController::kStoryboard, AddressEditorViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto editor = std::make_shared<AddressEditorViewController>();
            if (const hv::Json* address = hv::jsonFind(values, "userAddress"); address && address->is_object())
                editor->setUserAddress(hv::recordFromJson<UserAddress>(*address));
            return editor;
        }));
    Storyboard::registerController(GiftCardsViewController::kStoryboard, GiftCardsViewController::kIdentifier,
                                   Storyboard::Factory([] { return std::make_shared<GiftCardsViewController>(); }));
    // The ware and its shop as records ("ware", "shop"), or as their fields side by side
    // (hv's `open Business BuyActionTabVC shopWaresId=3001 waresPrefPrice=88 shopName=...`).
    Storyboard::registerController(
        OrderConfirmViewController::kStoryboard, OrderConfirmViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto page = std::make_shared<OrderConfirmViewController>();
            const hv::Json* ware = hv::jsonFind(values, "ware");
            const hv::Json* shop = hv::jsonFind(values, "shop");
            page->setWare(hv::recordFromJson<ShopWares>(ware && ware->is_object() ? *ware : values));
            page->setShop(hv::recordFromJson<ShopInfo>(shop && shop->is_object() ? *shop : values));
            return page;
        }));
}
