/*
 * Sets up the mall on a sandbox: reads the catalogue seed, makes the draw, ware and group order
 * books over it, and registers their routes. The order follows what each step needs: the catalogue
 * first, then the clock and codes, then the three books, and after them the my-order routes, which
 * take them all. Handlers share ownership of the books, so these live on after the function
 * returns.
 */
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
    // The book is shared as const, yet orders can still count sales through it, because tally()
    // gives a changeable tally.
    auto book = std::make_shared<const MallBook>(
        seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()), sandbox.sharedClock());
    const std::string open = "vlhb/grouponNau/";
    sandbox.handleRead(open + "Shop_queryShopCategory.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.categories()); }, book);
    sandbox.handleRead(open + "Shop_queryBusinessCircle.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.circles()); }, book);
    sandbox.handleRead(open + "Shop_queryShopsWithConditions.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.shops(r)); }, book);
    // The tab name is fixed by the route and not taken from the request.
    sandbox.handleRead(open + "Group_queryAllGroupItem.action", false,
        [](const Sandbox&, const Request& r, const MallBook& mall) { return Answer::json(mall.groupGoods("default", r)); }, book);
    sandbox.handleRead(open + "Group_queryAllGroupItemOrderByQuantity.action", false,
        [](const Sandbox&, const Request& r, const MallBook& mall) { return Answer::json(mall.groupGoods("hot", r)); }, book);
    sandbox.handleRead(open + "Group_queryWillFinishGroupItem.action", false,
        [](const Sandbox&, const Request& r, const MallBook& mall) { return Answer::json(mall.groupGoods("expire", r)); }, book);
    sandbox.handleRead(open + "Group_queryComingGroupItem.action", false,
        [](const Sandbox&, const Request& r, const MallBook& mall) { return Answer::json(mall.groupGoods("next", r)); }, book);
    auto clock = sandbox.sharedClock();
    // One OrderCodes serves draws, wares and group orders, so the three draw on a single source of
    // codes.
    auto codes = std::make_shared<OrderCodes>();
    // An empty seed path is passed on as it is; joining would turn it into "draws.json" in the
    // working directory.
    auto draws = addDrawRoutes(sandbox, book, seedFile.empty() ? seedFile : seedFile.parent_path() / "draws.json", clock,
                               codes);
    // addShopRoutes is an argument here, so it has finished before addWareRoutes runs.
    auto wareOrders = addWareRoutes(sandbox, book, addShopRoutes(sandbox, book, seedFile), clock, codes);
    sandbox.handleRead(open + "Group_queryGroupItemInfo.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.groupItem(r)); }, book);
    sandbox.handleRead(open + "Group_queryAttributeInfo.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.groupItemAttributes(r)); }, book);
    auto orders = std::make_shared<GroupOrderBook>(book, clock, codes);
    // The 20 stands both as an argument and inside the message, and the path is the one registered
    // next, so each pair has to change together.
    orders->shelf().declareUnpaid(sandbox.ledger(), "unpaid group orders", 20,
                                  "待付款的團購商品訂單已達20筆，請先付款或待其失效後再下單！",
                                  {"vlhb/grouponAu/Group_insertNewOrder.action"});
    sandbox.handle("vlhb/grouponAu/Group_insertNewOrder.action", Sandbox::Writes, [orders](const Request& r) { return orders->place(r); });
    addMyOrderRoutes(sandbox, book, wareOrders, orders, draws, codes, clock,
                     seedFile.empty() ? seedFile : seedFile.parent_path() / "orders.json");
    // The style sheet of the goods descriptions sits beside the seed file.
    auto style = std::make_shared<const std::string>(
        seedFile.empty() ? std::string() : readFileBytes(seedFile.parent_path() / "shopDesc.css"));
    // The sheet was read once at start, so edits to the file show only after a restart; with no
    // seed path the answer is an empty sheet with 200.
    sandbox.handleRead("vlhb/resources/shopDesc.css", false, [](const Sandbox&, const Request&, const std::string& sheet) {
        return Answer{200, "text/css; charset=utf-8", sheet};
    }, style);
    serveFiles(sandbox, filesDir, "vlhb/resources/download/");
    return addOlderMallRoutes(sandbox, book);
}

}  // namespace hv::sandbox
