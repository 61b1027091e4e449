#include "union/UnionRegistration.h"

#include "union/cashgift/CashGiftRegistration.h"
#include "union/clubs/ClubsRegistration.h"
#include "union/complaints/ComplaintsRegistration.h"
#include "union/lounge/LoungeRegistration.h"
#include "union/womencare/WomenCareRegistration.h"
#include "union/succour/SuccourRegistration.h"

void registerUnion() {
    // Each feature folder registers its own screens; a new folder adds its line here.
    registerCashGift();
    registerComplaints();
    registerClubs();
    registerWomenCare();
    registerLounge();
    registerSuccour();
}
