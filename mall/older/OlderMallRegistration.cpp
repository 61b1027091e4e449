/*
 * Makes the older mall pages available to the storyboard by board name and identifier. The shop
 * and ware pages share one template, which reads a record from the opener's values and gives it to
 * the page's setter; the front and search pages take no values and are simply created.
 * registerOlderMall has to run before one of these pages is asked for.
 */
#include "mall/older/OlderMallRegistration.h"

#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "mall/older/DealDetailViewController.h"
#include "mall/older/MallSearchViewController.h"
#include "mall/older/ShopDetailsViewController.h"
#include "mall/older/ShopsAndDealsViewController.h"
#include "platform/ui/Storyboard.h"

namespace {
// The opener hands the record at creation under `key`.
template <class Page, class Record>
void registerRecordPage(const char* key, void (Page::*set)(const Record&)) {
    hv::Storyboard::registerController(
        Page::kStoryboard, Page::kIdentifier,
        hv::Storyboard::ValuesFactory([key, set](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto page = std::make_shared<Page>();
            // With the key missing or its value not an object, the page is still returned, holding
            // its default record. Otherwise the record is set before the opener gets the page.
            if (const hv::Json* record = hv::jsonFind(values, key); record && record->is_object())
                ((*page).*set)(hv::recordFromJson<Record>(*record));
            return page;
        }));
}
}  // namespace

void registerOlderMall() {
    registerRecordPage<ShopDetailsViewController, ShopInfo>("shop", &ShopDetailsViewController::setShop);
    registerRecordPage<DealDetailViewController, ShopWares>("wares", &DealDetailViewController::setWares);
    hv::Storyboard::registerController(ShopsAndDealsViewController::kStoryboard, ShopsAndDealsViewController::kIdentifier,
                                       [] { return std::make_shared<ShopsAndDealsViewController>(); });
    hv::Storyboard::registerController(MallSearchViewController::kStoryboard, MallSearchViewController::kIdentifier,
                                       [] { return std::make_shared<MallSearchViewController>(); });
}
