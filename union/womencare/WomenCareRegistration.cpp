/*
 * Ties the filing list and the filing form to their storyboard names, each with a factory that
 * makes a new screen per call.
 */
#include "union/womencare/WomenCareRegistration.h"

#include "platform/foundation/Record.h"
#include "platform/ui/Storyboard.h"
#include "union/womencare/FilingListViewController.h"
#include "union/womencare/WomenCareFormViewController.h"

void registerWomenCare() {
    using Form = WomenCareFormViewController;
    hv::Storyboard::registerController(FilingListViewController::kStoryboard, FilingListViewController::kIdentifier,
                                       [] { return std::make_shared<FilingListViewController>(); });
    // A notice opens the form on the filing it carries; without one it starts a new one.
    hv::Storyboard::registerController(Form::kStoryboard, Form::kIdentifier, [](const hv::Json& values) {
        // The filing is set before the form is handed out, so it is there when the view first
        // loads; a value that is not a JSON object is passed over.
        auto form = std::make_shared<Form>();
        if (const hv::Json* filing = hv::jsonFind(values, "oneSpeWomenApply"); filing && filing->is_object())
            form->setOneSpeWomenApply(hv::recordFromJson<WomenCareFiling>(*filing));
        return std::static_pointer_cast<hv::ViewController>(form);
    });
}
