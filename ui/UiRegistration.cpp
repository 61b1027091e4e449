#include "ui/UiRegistration.h"

#include "platform/ui/NibRegistry.h"
#include "ui/gallery/WidgetSamples.h"
#include "ui/placeholders/NoDataCell.h"
#include "ui/placeholders/NoNetWorkView.h"

void registerUi() {
    hv::NibRegistry::registerNib(NoDataCell::kIdentifier, [] { return NoDataCell::fromNib(); });
    hv::NibRegistry::registerNib(NoNetWorkView::kNibName, [] { return NoNetWorkView::fromNib(); });
    registerWidgetSamples();
}
