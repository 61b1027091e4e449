/*
 * Reads the draws' seed, builds one DrawBook from it and the catalogue's two draw lists, and
 * registers the draw routes over that book. Read handlers receive the book as const from
 * handleRead, while the purchase handler captures the shared pointer, because buy is called on the
 * non-const book. The same pointer goes back to the caller, so the routes and the caller work on
 * one set of draws.
 */
#include "sandbox/mall/DrawRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/mall/DrawBook.h"
#include "sandbox/mall/MallBook.h"

namespace hv::sandbox {

std::shared_ptr<DrawBook> addDrawRoutes(Sandbox& sandbox, const std::shared_ptr<const MallBook>& mall,
                                        const std::filesystem::path& seedFile, std::shared_ptr<const CampusClock> clock,
                                        std::shared_ptr<OrderCodes> codes) {
    // An empty path or a file that yields no JSON gives an empty object, so the routes are
    // registered even without a seed.
    const Json seed = seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object());
    // clock and codes are moved into the book here and must not be used below this line.
    auto book = std::make_shared<DrawBook>(mall->onSaleDraws(), mall->announcedDraws(), seed, std::move(clock),
                                           std::move(codes));
    book->declareUnpaid(sandbox.ledger());
    const std::string open = "vlhb/grouponNau/", own = "vlhb/grouponAu/";
    sandbox.handleRead(open + "BonusGoods_queryBonusGoodsInfo.action", false,
        [](const Sandbox&, const Request& r, const DrawBook& book) { return Answer::json(book.draws(false, r)); }, book);
    sandbox.handleRead(open + "BonusGoods_queryAnnounceBonusGoods.action", false,
        [](const Sandbox&, const Request& r, const DrawBook& book) { return Answer::json(book.draws(true, r)); }, book);
    sandbox.handleRead(open + "BonusGoods_queryAllOrderInfo.action", false,
        [](const Sandbox&, const Request& r, const DrawBook& book) { return Answer::json(book.purchasesOf(r)); }, book);
    sandbox.handleRead(open + "BonusGoods_queryAnnounceOrderInfo.action", false,
        [](const Sandbox&, const Request& r, const DrawBook& book) { return Answer::json(book.counted(r)); }, book);
    sandbox.handleRead(own + "BonusGoods_queryBonusNoInfo.action", true,
        [](const Sandbox&, const Request& r, const DrawBook& book) { return Answer::json(book.numbersOf(r)); }, book);
    sandbox.handle(own + "BonusGoods_insertOrder.action", Sandbox::Writes, [book](const Request& r) { return book->buy(r); }, true);
    sandbox.handleRead(own + "MyOrder_queryBonusOrders.action", true,
        [](const Sandbox&, const Request& r, const DrawBook& book) { return Answer::json(book.mine(r)); }, book);
    return book;
}

}  // namespace hv::sandbox
