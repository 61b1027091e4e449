#include "attendance/card/CardPurchases.h"

#include "core/Money.h"

namespace CardPurchases {

std::string amountText(const EcardPosRecord& purchase) {
    return Money::parse(purchase.xfusemoney) ? purchase.xfusemoney : purchase.money;
}

Money total(const std::vector<EcardPurchasesByDay>& days) {
    Money sum;
    for (const auto& day : days)
        for (const auto& purchase : day.purchases()) sum += Money::parse(amountText(purchase)).value_or(Money());
    return sum;
}

std::string yuan(const hv::Json* value) {
    return (value ? Money::fromJson(*value) : std::nullopt).value_or(Money()).text("元");
}

}  // namespace CardPurchases
