#include "sandbox/mall/MallRoutes.h"

#include <memory>

#include "platform/foundation/Record.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/mall/DrawRoutes.h"
#include "sandbox/mall/GroupOrderBook.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/CampusClock.h"
#include "sandbox/mall/OrderCodes.h"
#include "sandbox/mall/OlderMallRoutes.h"
#include "sandbox/mall/MyOrderRoutes.h"
#include "sandbox/mall/ShopRoutes.h"
#include "sandbox/mall/WareRoutes.h"

namespace hv::sandbox {

std::shared_ptr<const OlderMallCatalogue> addMallRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir) {
    auto book = std::make_shared<const MallBook>(
        seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()), sandbox.sharedClock());
    const std::string open = "vlhb/grouponNau/";
    sandbox.handle(open + "Shop_queryShopCategory.action", Sandbox::Reads, [book](const Request&) { return Answer::json(book->categories()); },
                   false);
    sandbox.handle(open + "Shop_queryBusinessCircle.action", Sandbox::Reads, [book](const Request&) { return Answer::json(book->circles()); },
                   false);
    sandbox.handle(open + "Shop_queryShopsWithConditions.action", Sandbox::Reads,
                   [book](const Request& r) { return Answer::json(book->shops(r)); }, false);
    const std::pair<const char*, const char*> tabs[] = {{"Group_queryAllGroupItem.action", "default"},
                                                        {"Group_queryAllGroupItemOrderByQuantity.action", "hot"},
                                                        {"Group_queryWillFinishGroupItem.action", "expire"},
                                                        {"Group_queryComingGroupItem.action", "next"}};
    for (const auto& [path, tab] : tabs)
        sandbox.handle(open + path, Sandbox::Reads, [book, tab = std::string(tab)](const Request& r) {
            return Answer::json(book->groupGoods(tab, r));
        }, false);
    auto clock = sandbox.sharedClock();
    auto codes = std::make_shared<OrderCodes>();
    auto draws = addDrawRoutes(sandbox, book, seedFile.empty() ? seedFile : seedFile.parent_path() / "draws.json", clock,
                               codes);
    auto wareOrders = addWareRoutes(sandbox, book, addShopRoutes(sandbox, book, seedFile), clock, codes);
    sandbox.handle(open + "Group_queryGroupItemInfo.action", Sandbox::Reads, [book](const Request& r) { return Answer::json(book->groupItem(r)); },
                   false);
    sandbox.handle(open + "Group_queryAttributeInfo.action", Sandbox::Reads,
                   [book](const Request& r) { return Answer::json(book->groupItemAttributes(r)); }, false);
    auto orders = std::make_shared<GroupOrderBook>(book, clock, codes);
    orders->shelf().declareUnpaid(sandbox.ledger(), "unpaid group orders", 20,
                                  "待付款的團購商品訂單已達20筆，請先付款或待其失效後再下單！",
                                  {"vlhb/grouponAu/Group_insertNewOrder.action"});
    sandbox.handle("vlhb/grouponAu/Group_insertNewOrder.action", Sandbox::Writes, [orders](const Request& r) { return orders->place(r); });
    addMyOrderRoutes(sandbox, book, wareOrders, orders, draws, codes, clock,
                     seedFile.empty() ? seedFile : seedFile.parent_path() / "orders.json");
    // The style sheet of the goods descriptions sits beside the seed file.
    const std::string style = seedFile.empty() ? std::string() : readFileBytes(seedFile.parent_path() / "shopDesc.css");
    sandbox.handle("vlhb/resources/shopDesc.css", Sandbox::Reads, [style](const Request&) {
        return Answer{200, "text/css; charset=utf-8", style};
    }, false);
    serveFiles(sandbox, filesDir, "vlhb/resources/download/");
    return addOlderMallRoutes(sandbox, book);
}

}  // namespace hv::sandbox
