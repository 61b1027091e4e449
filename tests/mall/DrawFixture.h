#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {

// The draw screens against the fake server: draw records, purchase records and the
// screens opened on a navigation stack in a window.
class DrawFixture : public AppFixture {
protected:
    static constexpr const char* kNumbers = "grouponAu/BonusGoods_queryBonusNoInfo.action";
    static constexpr const char* kParticipants = "grouponNau/BonusGoods_queryAllOrderInfo.action";
    static constexpr const char* kCounted = "grouponNau/BonusGoods_queryAnnounceOrderInfo.action";
    static constexpr const char* kOrder = "grouponAu/BonusGoods_insertOrder.action";
    static constexpr const char* kMine = "grouponAu/MyOrder_queryBonusOrders.action";

    // A draw with a picture, its period 2016000<id> and, announced, its draw time and number.
    static Json draw(long long id, const std::string& name, double total, double sold);
    // A purchase of `quantity` shares by `userNo`.
    static Json purchase(long long id, const std::string& userNo, long long quantity);
    // The numbers answer for `count` numbers from 10000001.
    static Json numbers(std::size_t count);

    // A registered screen made with `values`, shown on a navigation stack.
    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& board, const std::string& identifier, const Json& values) {
        auto screen = openScreen(board, identifier, values);
        return std::dynamic_pointer_cast<Screen>(screen);
    }
    std::shared_ptr<ViewController> openScreen(const std::string& board, const std::string& identifier, const Json& values);
    ViewController* top() const;
    bool shows(const std::string& text);

    std::shared_ptr<Window> window_;
    std::shared_ptr<ViewController> root_;
};

}  // namespace hv::test
