#pragma once
#include <memory>
#include <string>
#include <vector>

#include "mall/front/MallFrontViewController.h"
#include "platform/foundation/Json.h"
#include "platform/services/StandInLocationService.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {

// The mall front page against the fake server: filter trees, shops, group goods and
// draws answered from rows a test gives, and a location service of its own (off
// unless a test switches it on).
class MallFixture : public AppFixture {
protected:
    MallFixture();
    ~MallFixture() override;

    // Shops paged by the request's "page" and "pageSize", with "total" in the answer.
    void answerShops(std::vector<Json> shops);
    static Json shopRow(long long id, const std::string& name);
    static Json goodsRow(long long id, const std::string& name);
    static Json drawRow(long long id, const std::string& name, double total, double sold);
    static std::vector<Json> rows(std::size_t count, Json (*make)(long long, const std::string&));

    // The front page in a window, as the Groupon tab shows it.
    std::shared_ptr<MallFrontViewController> open();
    RecordedRequests sentGet(const std::string& path) const;

    std::shared_ptr<StandInLocationService> location_;
    std::shared_ptr<Window> window_;
};

}  // namespace hv::test
