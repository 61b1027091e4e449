/*
 * Registers one factory for the group goods page under two storyboards, so that either can create
 * the page from the values handed over.
 */
#include "mall/goods/GroupGoodsRegistration.h"

#include "mall/goods/GroupGoodsDetailViewController.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Storyboard.h"

void registerGroupGoods() {
    using hv::Storyboard;
    // Openers hand over the goods ("groupGoods") and, from an order, "isDealDetail".
    auto make = Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
        auto vc = std::make_shared<GroupGoodsDetailViewController>();
        // The type is checked before reading: a value that is absent or of another type leaves the
        // page's default, an empty record here and false for the flag below.
        if (const hv::Json* goods = hv::jsonFind(values, "groupGoods"); goods && goods->is_object())
            vc->setGroupGoods(hv::recordFromJson<GroupGoods>(*goods));
        if (const hv::Json* deal = hv::jsonFind(values, "isDealDetail"); deal && deal->is_boolean())
            vc->setIsDealDetail(deal->get<bool>());
        return vc;
    });
    for (const char* board : {"Groupon", "Business"})
        Storyboard::registerController(board, GroupGoodsDetailViewController::kIdentifier, make);
}
