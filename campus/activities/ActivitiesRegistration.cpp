/*
 * Ties the storyboard identifiers of the three activity screens to the factories that build them,
 * under one storyboard name. The list is built without values. The detail page and the sign-up
 * form are built from the values handed over on navigation: each factory looks up its own key and
 * sets the parsed activity before the controller is returned, so it is in place before the view
 * loads.
 */
#include "campus/activities/ActivitiesRegistration.h"

#include "campus/activities/ActivityDetailTableViewController.h"
#include "campus/activities/ActivitySignUpViewController.h"
#include "campus/activities/ActivityViewController.h"
#include "platform/ui/Storyboard.h"

void registerActivities() {
    hv::Storyboard::registerController(ActivityViewController::kStoryboard, ActivityViewController::kIdentifier,
                                       [] { return std::make_shared<ActivityViewController>(); });
    // The list hands over the chosen activity ("activityDetail").
    hv::Storyboard::registerController(
        ActivityViewController::kStoryboard, ActivityDetailTableViewController::kIdentifier,
        hv::Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto detail = std::make_shared<ActivityDetailTableViewController>();
            // Without the key the controller is still returned, holding a default Activity whose
            // texts are empty.
            if (const hv::Json* activity = hv::jsonFind(values, "activityDetail"))
                detail->setActivityDetail(hv::recordFromJson<Activity>(*activity));
            return detail;
        }));
    // The detail page hands over its activity ("signUpActivity").
    hv::Storyboard::registerController(
        ActivityViewController::kStoryboard, ActivitySignUpViewController::kIdentifier,
        hv::Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto form = std::make_shared<ActivitySignUpViewController>();
            if (const hv::Json* activity = hv::jsonFind(values, "signUpActivity"))
                form->setSignUpActivity(hv::recordFromJson<Activity>(*activity));
            return form;
        }));
}
