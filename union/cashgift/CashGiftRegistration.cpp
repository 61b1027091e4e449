/*
 * Ties the storyboard identifiers of the cash gift screens to functions that build them, so other
 * code can open a screen by name without knowing its class. Each builder makes a new controller,
 * so no state carries over from an earlier showing.
 */
#include "union/cashgift/CashGiftRegistration.h"

#include "platform/foundation/Record.h"
#include "platform/ui/Storyboard.h"
#include "union/cashgift/CashGiftConditionsViewController.h"
#include "union/cashgift/CashGiftFormViewController.h"
#include "union/cashgift/CashGiftListViewController.h"

void registerCashGift() {
    using hv::Storyboard;
    using Form = CashGiftFormViewController;
    Storyboard::registerController(CashGiftListViewController::kStoryboard, CashGiftListViewController::kIdentifier,
                                   [] { return std::make_shared<CashGiftListViewController>(); });
    // A notice opens the form on the application it carries; without one it starts a new one.
    Storyboard::registerController(Form::kStoryboard, Form::kIdentifier, [](const hv::Json& values) {
        auto form = std::make_shared<Form>();
        // A value that is not an object counts as no record, which leaves the form's hasRecord
        // false.
        if (const hv::Json* record = hv::jsonFind(values, "oneCashgiftApply"); record && record->is_object())
            form->setOneCashgiftApply(hv::recordFromJson<CashGiftApplication>(*record));
        // Cast to the base class so that the builder returns a general view controller pointer.
        return std::static_pointer_cast<hv::ViewController>(form);
    });
    Storyboard::registerController(Form::kStoryboard, Form::kConditionsIdentifier,
                                   [] { return std::make_shared<CashGiftConditionsViewController>(); });
}
