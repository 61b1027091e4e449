/*
 * Registers a factory for each complaint screen under its storyboard and identifier; a screen is
 * built only when its factory runs.
 */
#include "union/complaints/ComplaintsRegistration.h"

#include "platform/ui/Storyboard.h"
#include "union/complaints/ComplaintFormViewController.h"
#include "union/complaints/PersonalComplaintsViewController.h"

void registerComplaints() {
    using hv::Storyboard;
    Storyboard::registerController(PersonalComplaintsViewController::kStoryboard,
                                   PersonalComplaintsViewController::kIdentifier,
                                   [] { return std::make_shared<PersonalComplaintsViewController>(); });
    // This identifier has to equal the kFormIdentifier that the record list pushes the form with.
    Storyboard::registerController(ComplaintFormViewController::kStoryboard, ComplaintFormViewController::kIdentifier,
                                   [] { return std::make_shared<ComplaintFormViewController>(); });
}
