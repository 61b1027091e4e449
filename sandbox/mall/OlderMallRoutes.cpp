/*
 * Registers the older mall's read routes over one shared catalogue; each handler takes the
 * request's parameters, asks the catalogue and wraps the result as JSON.
 */
#include "sandbox/mall/OlderMallRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/mall/OlderMallCatalogue.h"

namespace hv::sandbox {

std::shared_ptr<const OlderMallCatalogue> addOlderMallRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> book) {
    // Takes over the caller's pointer to the book. The catalogue is const and shared by the five
    // routes, so a handler can only read it.
    auto catalogue = std::make_shared<const OlderMallCatalogue>(std::move(book));
    const std::string open = "vlhb/nau/";
    sandbox.handleRead(open + "groupon_queryGrouponInfos.action", false,
        [](const Sandbox&, const Request& r, const OlderMallCatalogue& catalogue) { return Answer::json(catalogue.front(r)); }, catalogue);
    sandbox.handleRead(open + "groupon_queryWaresByCategoryNo.action", false,
        [](const Sandbox&, const Request& r, const OlderMallCatalogue& catalogue) { return Answer::json(catalogue.wares(r)); }, catalogue);
    sandbox.handleRead(open + "groupon_queryShopByCategoryNo.action", false,
        [](const Sandbox&, const Request& r, const OlderMallCatalogue& catalogue) { return Answer::json(catalogue.shops(r)); }, catalogue);
    // The adverts ask with GET and a query, the ware page with a JSON body.
    sandbox.handleRead(open + "groupon_queryShopById.action", false,
        [](const Sandbox&, const Request& r, const OlderMallCatalogue& catalogue) {
        // An id the catalogue cannot find still gives a normal answer, with null under "shop".
        return Answer::json(Json{{"shop", catalogue.shop(r.intParam("id", -1))}});
    }, catalogue);
    sandbox.handleRead(open + "groupon_queryWaresById.action", false,
        [](const Sandbox&, const Request& r, const OlderMallCatalogue& catalogue) {
        // One record, not a list, although the key is "wares" as in the category answer.
        return Answer::json(Json{{"wares", catalogue.ware(r.intParam("id", -1))}});
    }, catalogue);
    // The same catalogue the routes use, so the caller reads what they serve.
    return catalogue;
}

}  // namespace hv::sandbox
