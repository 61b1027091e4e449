#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "attendance/records/EcardPurchasesByDay.h"

// The amount of a purchase as both its row and the totals use it: the amount spent
// (`xfusemoney`), or the listed amount when the server sent none.
namespace CardPurchases {
std::string amountText(const EcardPosRecord& purchase);
// Exact cents of the amounts of every purchase of the days; unreadable amounts add 0.
std::int64_t totalCents(const std::vector<EcardPurchasesByDay>& days);
// "%.2f元" of a server total that arrives as a number or a decimal text; 0.00元 without one.
std::string yuan(const hv::Json* value);
}  // namespace CardPurchases
