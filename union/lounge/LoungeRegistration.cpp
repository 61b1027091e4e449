/*
 * Makes the two lounge screens known to the storyboard under the names their classes declare. The
 * list needs no input, while the form's factory takes a Json of values and may find an application
 * in it.
 */
#include "union/lounge/LoungeRegistration.h"

#include "platform/foundation/Record.h"
#include "platform/ui/Storyboard.h"
#include "union/lounge/LoungeFormViewController.h"
#include "union/lounge/LoungeRecordsViewController.h"

void registerLounge() {
    using Form = LoungeFormViewController;
    using Records = LoungeRecordsViewController;
    hv::Storyboard::registerController(Records::kStoryboard, Records::kIdentifier,
                                       [] { return std::make_shared<Records>(); });
    // Given an application, the form shows it; without one it starts a new one.
    hv::Storyboard::registerController(Form::kStoryboard, Form::kIdentifier, [](const hv::Json& values) {
        auto form = std::make_shared<Form>();
        // A missing or non-object value is passed over, so the form's hasRecord() stays false.
        if (const hv::Json* apply = hv::jsonFind(values, "oneLoungeApply"); apply && apply->is_object())
            form->setOneLoungeApply(hv::recordFromJson<LoungeApplication>(*apply));
        // The cast makes the factory return the base controller pointer instead of one to the
        // form.
        return std::static_pointer_cast<hv::ViewController>(form);
    });
}
