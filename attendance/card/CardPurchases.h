#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "attendance/records/EcardPurchasesByDay.h"
#include "core/Money.h"

// The amount of a purchase as both its row and the totals use it: the amount spent
// (`xfusemoney`), or the listed amount when the server sent none.
namespace CardPurchases {
std::string amountText(const EcardPosRecord& purchase);
// The exact sum of every purchase of the days; unreadable amounts add 0.
Money total(const std::vector<EcardPurchasesByDay>& days);
// The server total, two decimals with "元", that arrives as a number or a decimal text; 0.00元 without one.
std::string yuan(const hv::Json* value);
}  // namespace CardPurchases
