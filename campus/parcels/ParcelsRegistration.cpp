/*
 * Ties each parcel screen's storyboard and identifier to a factory that makes a new instance, so
 * other code can open the screens by name. It has to run before one of them is looked up.
 */
#include "campus/parcels/ParcelsRegistration.h"

#include "campus/parcels/ParcelDetailViewController.h"
#include "campus/parcels/ParcelListViewController.h"
#include "campus/parcels/ParcelSearchViewController.h"
#include "platform/ui/Storyboard.h"

void registerParcels() {
    using hv::Storyboard;
    // A parcel message hands over its parcel at creation ("msgId").
    Storyboard::registerController(
        ParcelListViewController::kStoryboard, ParcelListViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto vc = std::make_shared<ParcelListViewController>();
            // Set before the screen appears, because viewDidAppear reads the id then; an empty id
            // makes it skip the request for a single parcel.
            vc->setMsgId(hv::jsonText(values, "msgId"));
            return vc;
        }));
    Storyboard::registerController(ParcelSearchViewController::kStoryboard, ParcelSearchViewController::kIdentifier,
                                   [] { return std::make_shared<ParcelSearchViewController>(); });
    // Takes no values: the parcel is handed over afterwards through setExpressInfo.
    Storyboard::registerController(ParcelDetailViewController::kStoryboard, ParcelDetailViewController::kIdentifier,
                                   [] { return std::make_shared<ParcelDetailViewController>(); });
}
