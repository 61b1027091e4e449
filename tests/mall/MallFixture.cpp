#include "tests/mall/MallFixture.h"

#include "core/Navigator.h"
#include "mall/front/ShopListView.h"
#include "platform/core/RunLoop.h"

namespace hv::test {

MallFixture::MallFixture() {
    location_ = StandInLocationService::installShared();
    // The first child repeats its parent's number under the name for "all", while the second
    // category has no child list at all, so both shapes reach the page.
    Json categories = Json::array(
        {{{"categoryNo", "01"}, {"categoryName", "美食"},
          {"cateGoryList", Json::array({{{"categoryNo", "01"}, {"categoryName", "全部"}},
                                        {{"categoryNo", "0101"}, {"categoryName", "中餐"}}})}},
         {{"categoryNo", "03"}, {"categoryName", "生活服務"}}});
    Json circles = Json::array(
        {{{"circleNo", "C1"}, {"circleName", "園區周邊"},
          {"circles", Json::array({{{"circleNo", "C1"}, {"circleName", "全部"}},
                                   {{"circleNo", "C101"}, {"circleName", "北門商業街"}}})}}});
    answer(ShopListView::kCategoryPath, Json{{"grouponCategory", categories}}, 200, "GET");
    answer(ShopListView::kCirclePath, Json{{"circles", circles}}, 200, "GET");
    answerShops(rows(3, &shopRow));
}

// The installed service is global and outlives the fixture, so a fresh one replaces the instance a
// test may have enabled or positioned.
MallFixture::~MallFixture() {
    // The next test starts with location services off.
    LocationService::install(std::make_shared<StandInLocationService>());
}

// The handler runs long after this call returns, so it captures the shops by value.
void MallFixture::answerShops(std::vector<Json> shops) {
    server().answer("GET", std::string("/vlhb/") + ShopListView::kShopsPath, [shops](const RecordedRequest& request) {
        auto number = [&](const char* key, long long fallback) {
            auto it = request.query.find(key);
            return it == request.query.end() ? fallback : std::stoll(it->second);
        };
        // Raising the page to at least 1 keeps page - 1 from wrapping around in unsigned
        // arithmetic.
        const auto page = static_cast<std::size_t>(std::max(1LL, number("page", 1)));
        const auto size = static_cast<std::size_t>(std::max(1LL, number("pageSize", 10)));
        Json slice = Json::array();
        // With 25 shops and size 10, page 3 covers indexes 20 to 24, and page 4 starts at 30 and
        // yields an empty array.
        for (std::size_t i = (page - 1) * size; i < shops.size() && i < page * size; ++i) slice.push_back(shops[i]);
        FakeResponse response;
        // The total counts all shops, not just the slice.
        response.body = Json{{"shopInfoList", slice}, {"total", shops.size()}}.dump();
        return response;
    });
}

Json MallFixture::shopRow(long long id, const std::string& name) {
    return Json{{"shopInfoId", id}, {"shopName", name}, {"categoryName", "中餐"}, {"addressDetail", "北門商業街" + std::to_string(id) + "號"},
                {"fiveStarGrade", 4.5}, {"countCommets", 12}, {"lowestPrice", 18}, {"empDiscount", 8.5}};
}

Json MallFixture::goodsRow(long long id, const std::string& name) {
    return Json{{"groupGoodsId", id}, {"goodsName", name}, {"goodsOldPrice", 199}, {"downPayment", 20.5},
                {"payNum", 7}, {"goodsExpireDate", "2016-12-31T18:30:00"}};
}

Json MallFixture::drawRow(long long id, const std::string& name, double total, double sold) {
    return Json{{"bonusGoodsId", id}, {"bonusGoodsNo", 20160000 + id}, {"bonusGoodsName", name},
                {"totalNeedSell", total}, {"haveSell", sold}, {"runTime", "2016-05-03T20:30:00"}};
}

// Ids start at 1 while table rows start at 0, so table row 1 holds id 2.
std::vector<Json> MallFixture::rows(std::size_t count, Json (*make)(long long, const std::string&)) {
    std::vector<Json> out;
    for (std::size_t i = 1; i <= count; ++i) out.push_back(make(static_cast<long long>(i), "第" + std::to_string(i) + "項"));
    return out;
}

std::shared_ptr<MallFrontViewController> MallFixture::open() {
    auto vc = Navigator::make<MallFrontViewController>(MallFrontViewController::kStoryboard,
                                                       MallFrontViewController::kIdentifier);
    EXPECT_TRUE(vc);
    // Held in a member so the window outlives this call; opening again replaces it.
    window_ = show(vc);
    // The page's first requests are finished on return, so tests count them from here.
    settle();
    return vc;
}

// The same path may also have been requested with other methods; those are dropped and the order
// is kept.
RecordedRequests MallFixture::sentGet(const std::string& path) const {
    RecordedRequests out("GET " + path);
    for (auto& r : sent(path))
        if (r.method == "GET") out.push_back(r);
    return out;
}

}  // namespace hv::test
