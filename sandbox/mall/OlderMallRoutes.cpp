#include "sandbox/mall/OlderMallRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/mall/OlderMallCatalogue.h"

namespace hv::sandbox {

std::shared_ptr<const OlderMallCatalogue> addOlderMallRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> book) {
    auto catalogue = std::make_shared<const OlderMallCatalogue>(std::move(book));
    const std::string open = "vlhb/nau/";
    sandbox.handle(open + "groupon_queryGrouponInfos.action", Sandbox::Reads,
                   [catalogue](const Request& r) { return Answer::json(catalogue->front(r)); }, false);
    sandbox.handle(open + "groupon_queryWaresByCategoryNo.action", Sandbox::Reads,
                   [catalogue](const Request& r) { return Answer::json(catalogue->wares(r)); }, false);
    sandbox.handle(open + "groupon_queryShopByCategoryNo.action", Sandbox::Reads,
                   [catalogue](const Request& r) { return Answer::json(catalogue->shops(r)); }, false);
    // The adverts ask with GET and a query, the ware page with a JSON body.
    sandbox.handle(open + "groupon_queryShopById.action", Sandbox::Reads, [catalogue](const Request& r) {
        return Answer::json(Json{{"shop", catalogue->shop(r.intParam("id", -1))}});
    }, false);
    sandbox.handle(open + "groupon_queryWaresById.action", Sandbox::Reads, [catalogue](const Request& r) {
        return Answer::json(Json{{"wares", catalogue->ware(r.intParam("id", -1))}});
    }, false);
    return catalogue;
}

}  // namespace hv::sandbox
