#pragma once
#include <string>

#include "platform/foundation/Json.h"
#include "tests/mall/DrawFixture.h"

namespace hv::test {

// The employee's order screens against the fake server, with orders made to measure.
class OrderFixture : public DrawFixture {
protected:
    static constexpr const char* kOrders = "grouponAu/MyOrder_queryOrders.action";
    static constexpr const char* kComment = "grouponAu/MyOrder_insertWaresCommets.action";

    OrderFixture() { loginAs("A0001"); }
    // An order of a ware (3001 of shop 101, two set menus of 3 and 1 items) or of group
    // goods (500), at `unit` yuan a piece, its payment number "PN" + `no`.
    static Json order(const std::string& no, const std::string& state, bool ware,
                      const std::string& date = "2026-03-09T08:30:00", double unit = 12.5,
                      const std::string& quantity = "1");
};

}  // namespace hv::test
