/*
 * Ties the names that screens load shared views by to the functions that build them. Ordinary
 * views are registered here directly, while the sample widgets and sample pages add theirs through
 * two functions of their own, called last. A name has to be registered before a screen asks for
 * it.
 */
#include "ui/UiRegistration.h"

#include "platform/ui/NibRegistry.h"
#include "ui/bars/StageProgressBar.h"
#include "ui/bars/ProgressPoint.h"
#include "ui/controls/StepperField.h"
#include "ui/controls/LoadMoreCell.h"
#include "ui/controls/SubMenuCell.h"
#include "ui/gallery/WidgetSamplePages.h"
#include "ui/gallery/WidgetSamples.h"
#include "ui/placeholders/NoDataCell.h"
#include "ui/placeholders/NoNetworkView.h"

void registerUi() {
    // The carousel and the message button are made in code.
    hv::NibRegistry::registerNib(NoDataCell::kIdentifier, [] { return NoDataCell::fromNib(); });
    hv::NibRegistry::registerNib(NoNetworkView::kNibName, [] { return NoNetworkView::fromNib(); });
    // Views that were interface files; screens load them by those names.
    hv::NibRegistry::registerNib("HVProgressBarCross", [] { return std::make_shared<StageProgressBar>(hv::Rect(0, 0, 267, 50)); });
    // The lambda makes a new object on each call, so two loads don't share one view. The rectangle
    // is the frame it starts with.
    hv::NibRegistry::registerNib("ProgressPoint", [] { return std::make_shared<ProgressPoint>(hv::Rect(0, 0, 60, 40)); });
    hv::NibRegistry::registerNib("LoadMoreCell", [] { return std::make_shared<LoadMoreCell>(); });
    hv::NibRegistry::registerNib("SubMenuCell", [] { return std::make_shared<SubMenuCell>(); });
    hv::NibRegistry::registerNib("FieldInSteppers", [] { return StepperField::make(hv::Rect(0, 0, 120, 30)); });
    registerWidgetSamples();
    registerWidgetSamplePages();
}
