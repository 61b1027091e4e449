/*
 * Turns the text amounts of meal-card records into sums and display text, adding in whole cents so
 * that many purchases bring no rounding drift.
 */
#include "attendance/card/CardPurchases.h"

#include "attendance/common/MoneyCents.h"

namespace CardPurchases {

// xfusemoney wins whenever it parses as an amount; otherwise money is returned unchecked.
std::string amountText(const EcardPosRecord& purchase) {
    return MoneyCents::parse(purchase.xfusemoney) ? purchase.xfusemoney : purchase.money;
}

std::int64_t totalCents(const std::vector<EcardPurchasesByDay>& days) {
    std::int64_t cents = 0;
    // An amount that doesn't parse counts as 0 and the rest are still added.
    for (const auto& day : days)
        for (const auto& purchase : day.purchases()) cents += MoneyCents::parse(amountText(purchase)).value_or(0);
    return cents;
}

std::string yuan(const hv::Json* value) {
    std::int64_t cents = 0;
    // A null pointer or unreadable text gives the zero amount; a JSON number is turned into text
    // first so both forms share one parser.
    if (value) {
        std::string text = value->is_string() ? value->get<std::string>() : hv::jsonAsText(*value);
        cents = MoneyCents::parse(text).value_or(0);
    }
    return MoneyCents::format(cents) + "元";
}

}  // namespace CardPurchases
