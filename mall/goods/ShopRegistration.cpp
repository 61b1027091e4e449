/*
 * Registers the shop page and the coupons page through one template, which needs from a page its
 * storyboard, its identifier and a setShop that takes a ShopInfo.
 */
#include "mall/goods/ShopRegistration.h"

#include "core/records/ShopInfo.h"
#include "mall/goods/ShopCouponsViewController.h"
#include "mall/goods/ShopPageViewController.h"
#include "platform/ui/Storyboard.h"

namespace {
// Both pages are handed their shop at creation ("shop").
template <class Page>
void registerShopPage() {
    hv::Storyboard::registerController(
        Page::kStoryboard, Page::kIdentifier,
        hv::Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto page = std::make_shared<Page>();
            // Without a "shop" value the page is still created and keeps its default shop.
            if (const hv::Json* shop = hv::jsonFind(values, "shop")) page->setShop(hv::recordFromJson<ShopInfo>(*shop));
            return page;
        }));
}
}  // namespace

void registerMallShop() {
    registerShopPage<ShopPageViewController>();
    registerShopPage<ShopCouponsViewController>();
}
