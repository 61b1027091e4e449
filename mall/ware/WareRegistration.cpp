/*
 * Gives the storyboard registry a way to build three mall pages from the JSON values handed to
 * them. The factories are only stored here, so no page exists until one is asked for. When a
 * factory runs, it creates the page, looks up the values that page understands and passes each one
 * found to a setter before returning the page. A value that is absent is skipped, and the page is
 * still returned without it.
 */
#include "mall/ware/WareRegistration.h"

#include "mall/ware/GoodsDescriptionViewController.h"
#include "mall/ware/WareCommentsViewController.h"
#include "mall/ware/WarePageViewController.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Storyboard.h"

namespace {
// Decodes the object stored under key into out and returns true. A missing key or a value that is
// not an object gives false and leaves out as it was.
template <class Record>
bool recordAt(const hv::Json& values, const char* key, Record& out) {
    const hv::Json* found = hv::jsonFind(values, key);
    if (!found || !found->is_object()) return false;
    out = hv::recordFromJson<Record>(*found);
    return true;
}
}  // namespace

void registerMallWare() {
    using hv::Storyboard;
    // The shop page and the order detail hand over the ware ("ware").
    Storyboard::registerController(
        WarePageViewController::kStoryboard, WarePageViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto page = std::make_shared<WarePageViewController>();
            // The setter runs only after a successful decode, so a page opened without a ware
            // never receives a default-built one.
            if (ShopWares ware; recordAt(values, "ware", ware)) page->setWare(std::move(ware));
            return page;
        }));
    // The ware page hands over "ware" and "shop"; the group-goods page only "groupGoods".
    Storyboard::registerController(
        GoodsDescriptionViewController::kStoryboard, GoodsDescriptionViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto page = std::make_shared<GoodsDescriptionViewController>();
            if (ShopWares ware; recordAt(values, "ware", ware)) page->setWare(std::move(ware));
            if (ShopInfo shop; recordAt(values, "shop", shop)) page->setShop(std::move(shop));
            if (GroupGoods goods; recordAt(values, "groupGoods", goods)) page->setGroupGoods(std::move(goods));
            return page;
        }));
    Storyboard::registerController(
        WareCommentsViewController::kStoryboard, WareCommentsViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto page = std::make_shared<WareCommentsViewController>();
            // The id must be a JSON integer: 12 is passed on, while the text "12" is skipped and
            // the page keeps no id from here.
            if (const hv::Json* id = hv::jsonFind(values, "shopWareId"); id && id->is_number_integer())
                page->setShopWareId(id->get<long long>());
            return page;
        }));
}
