/*
 * Builds the Json of one order as the order pages read it, with the fields common to both kinds
 * first and then the goods themselves, nested under "wares" or "groupGoods". Both kinds carry the
 * same shop, so a test can switch the kind without changing the shop data.
 */
#include "tests/mall/OrderFixture.h"

namespace hv::test {

Json OrderFixture::order(const std::string& no, const std::string& state, bool ware, const std::string& date,
                         double unit, const std::string& quantity) {
    // Tests work out distances from these coordinates; moving the shop changes the distance they
    // expect.
    const Json shop{{"shopInfoId", 101},       {"shopName", "北門家常菜館"}, {"addressDetail", "北門商業街12號"},
                    {"latitude", 22.656},     {"longitude", 114.02},        {"telephone_1", "0755-28000001"}};
    // orderInfoId stays 1 whatever `no` is. The total is worked out here, so 88 and "2" give 176;
    // std::stod throws on a quantity that does not start with a number.
    Json made{{"orderInfoId", 1},
              {"orderNo", "NO" + no},
              {"paymentNo", "PN" + no},
              {"sourceType", ware ? "A" : "B"},
              {"sourceId", ware ? 3001 : 500},
              {"waresName", (ware ? "套餐" : "保溫杯") + no},
              {"singlePrice", unit},
              {"quantity", quantity},
              {"totalPrice", unit * std::stod(quantity)},
              {"state", state},
              {"userNo", "A0001"},
              {"mobilePhone", "13800000001"},
              {"orderDate", date}};
    // The nested ids repeat sourceId, 3001 for a ware and 500 for group goods, and the nested
    // names repeat waresName; change them together.
    if (ware) {
        made["wares"] = Json{{"shopWaresId", 3001},
                             {"waresName", "套餐" + no},
                             {"shopInfo", shop},
                             {"imgInfoWares", Json::array({{{"imgUrl", "upload/ware.jpg"}, {"isCoverImg", "Y"}}})},
                             {"types", Json::array({{{"setTypeName", "熱菜"},
                                                     {"details", Json::array({{{"setDetailsName", "小炒肉"}},
                                                                              {{"setDetailsName", "清蒸鱸魚"}},
                                                                              {{"setDetailsName", "菜心"}}})}},
                                                    {{"setTypeName", "主食"},
                                                     {"details", Json::array({{{"setDetailsName", "白米飯"}}})}}})}};
    } else {
        made["groupGoods"] = Json{{"groupGoodsId", 500},
                                  {"goodsName", "保溫杯" + no},
                                  {"shopInfo", shop},
                                  {"imgInfos", Json::array({{{"imgUrl", "upload/goods.jpg"}}})}};
    }
    return made;
}

}  // namespace hv::test
