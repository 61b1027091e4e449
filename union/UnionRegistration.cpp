#include "union/UnionRegistration.h"

#include "union/cashgift/CashGiftRegistration.h"
#include "union/womencare/WomenCareRegistration.h"

void registerUnion() {
    // Each feature folder registers its own screens; a new folder adds its line here.
    registerCashGift();
    registerWomenCare();
}
