/*
 * Hands the storyboard registry one factory per profile screen, each under a storyboard name and
 * an identifier. Screens that need nothing from their caller get a factory without arguments. The
 * change forms go through one template, which ties a form class to the kind that supplies its
 * identifier and the key of its stored application. The card and the mobile detail screen copy
 * single values out of the caller's JSON into public fields. In each factory that takes values,
 * JSON that is not an object still yields a screen, with its fields left at their defaults.
 */
#include "profile/ProfileRegistration.h"

#include "platform/foundation/Json.h"
#include "platform/ui/Storyboard.h"
#include "profile/card/PersonalCardViewController.h"
#include "profile/credits/EducationViewController.h"
#include "profile/forms/PersonalContactViewController.h"
#include "profile/forms/PersonalEditViewController.h"
#include "profile/forms/PersonalEducationViewController.h"
#include "profile/forms/PersonalIsMarryViewController.h"
#include "profile/idcard/IDCardCameraViewController.h"
#include "profile/idcard/IDCardViewController.h"
#include "profile/info/UserInfoTableViewController.h"
#include "profile/lists/PersonalEditApplyTableViewController.h"
#include "profile/lists/PersonalEditTypeTableViewController.h"
#include "profile/mobile/ChangeMobileDetailViewController.h"
#include "profile/mobile/ChangeMobileViewController.h"
#include "profile/mobile/DirectMobileChangeViewController.h"
#include "profile/mobile/PersonalMobileViewController.h"
#include "profile/model/PersonalApplyKind.h"
#include "profile/password/ChangePasswordTableViewController.h"

namespace {
// A change form of `kind`, given the application a caller hands over under the kind's
// property (a message's notice) or none (a new application).
template <class Form>
void registerChangeForm(const char* kindCode) {
    // The result is dereferenced on the next line, so `kindCode` must be a code that `find` knows.
    // The factory keeps the bare pointer and reads `property` through it each time it runs, so the
    // kind has to outlive the registration.
    const PersonalApplyKind* kind = PersonalApplyKind::find(kindCode);
    // The form is registered under the kind's own identifier, while the storyboard is the same for
    // each kind; the identifier is what tells the forms apart.
    hv::Storyboard::registerController(
        PersonalApplyKind::kStoryboard, kind->identifier,
        hv::Storyboard::ValuesFactory([kind](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            // A fresh form for each run of the factory, so two openings never share entered data.
            auto form = std::make_shared<Form>();
            // The object test comes first because a caller may open the form with no values at
            // all; `apply` is then null and the form starts as a new application.
            const hv::Json* apply = values.is_object() ? hv::jsonFind(values, kind->property) : nullptr;
            // A key that is present but holds null, text or a list counts as no application, so
            // only an object reaches the record conversion.
            if (apply && apply->is_object()) form->setOnePersonalInfo(hv::recordFromJson<PersonalInfoApply>(*apply));
            // Runs on both paths, after the stored application if there was one.
            form->setHasTap(false);
            return form;
        }));
}
}  // namespace

// The controllers are created inside the lambdas, so calling this builds no screen.
void registerProfile() {
    using hv::Storyboard;
    Storyboard::registerController(PersonalEditApplyTableViewController::kStoryboard,
                                   PersonalEditApplyTableViewController::kIdentifier,
                                   [] { return std::make_shared<PersonalEditApplyTableViewController>(); });
    // The type menu sits in the storyboard of the change forms, not in one named by its own class.
    Storyboard::registerController(PersonalApplyKind::kStoryboard, PersonalEditTypeTableViewController::kIdentifier,
                                   [] { return std::make_shared<PersonalEditTypeTableViewController>(); });
    // The letter picks the kind and the template argument picks the class, and nothing checks that
    // they belong together. With "A", the identifier and property of kind A open a
    // PersonalEditViewController; swapping two letters would still compile and open the wrong
    // form.
    registerChangeForm<PersonalEditViewController>("A");
    registerChangeForm<PersonalIsMarryViewController>("C");
    registerChangeForm<PersonalContactViewController>("B");
    registerChangeForm<PersonalEducationViewController>("D");
    Storyboard::registerController(IDCardViewController::kStoryboard, IDCardViewController::kIdentifier,
                                   [] { return std::make_shared<IDCardViewController>(); });
    Storyboard::registerController(IDCardCameraViewController::kStoryboard, IDCardCameraViewController::kIdentifier,
                                   [] { return std::make_shared<IDCardCameraViewController>(); });
    // The mobile form is a change form like the four above: it takes a stored application under
    // the property of kind "E".
    registerChangeForm<PersonalMobileViewController>("E");
    Storyboard::registerController(UserInfoTableViewController::kStoryboard, UserInfoTableViewController::kIdentifier,
                                   [] { return std::make_shared<UserInfoTableViewController>(); });
    Storyboard::registerController(DirectMobileChangeViewController::kStoryboard,
                                   DirectMobileChangeViewController::kIdentifier,
                                   [] { return std::make_shared<DirectMobileChangeViewController>(); });
    Storyboard::registerController(ChangePasswordTableViewController::kStoryboard,
                                   ChangePasswordTableViewController::kIdentifier,
                                   [] { return std::make_shared<ChangePasswordTableViewController>(); });
    // The Mine page hands over the four values the card shows besides its code.
    Storyboard::registerController(
        PersonalCardViewController::kStoryboard, PersonalCardViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            // The fields have to be filled here, before the view loads, because the card copies
            // them into its labels once in `viewDidLoad`.
            auto card = std::make_shared<PersonalCardViewController>();
            // Without an object the card is still returned, with its four texts empty.
            if (!values.is_object()) return card;
            card->userNo = hv::jsonText(values, "userNo");
            card->userName = hv::jsonText(values, "userName");
            card->headImageUrl = hv::jsonText(values, "headImageUrl");
            card->photoPlace = hv::jsonText(values, "photoPlace");
            return card;
        }));
    Storyboard::registerController(EducationViewController::kStoryboard, EducationViewController::kIdentifier,
                                   [] { return std::make_shared<EducationViewController>(); });
    // Shares the storyboard of the change forms, as does the detail screen below; each brings its
    // own identifier.
    Storyboard::registerController(PersonalApplyKind::kStoryboard, ChangeMobileViewController::kIdentifier,
                                   [] { return std::make_shared<ChangeMobileViewController>(); });
    // The login screen opens the application without a login and hands over the number
    // it holds, the typed employee number and the attachment addresses.
    Storyboard::registerController(
        PersonalApplyKind::kStoryboard, ChangeMobileDetailViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto detail = std::make_shared<ChangeMobileDetailViewController>();
            // Returning early leaves each field at the default its class gives it.
            if (!values.is_object()) return detail;
            detail->curTelNo = hv::jsonText(values, "curTelNo");
            detail->isEdit = hv::jsonBool(values, "isEdit");
            // Assigned only when the key is present, so a caller that leaves it out keeps the
            // default of `empNo`. The other fields here are assigned whether or not their key
            // exists.
            if (hv::jsonFind(values, "empNo")) detail->empNo = hv::jsonText(values, "empNo");
            detail->upLoadRequestUrl = hv::jsonText(values, "upLoadRequestUrl");
            detail->queryAffixRequestUrl = hv::jsonText(values, "queryAffixRequestUrl");
            detail->delectRequestUrl = hv::jsonText(values, "delectRequestUrl");
            return detail;
        }));
}
