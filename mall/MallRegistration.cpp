#include "mall/MallRegistration.h"

#include "mall/front/FrontRegistration.h"
#include "mall/goods/ShopRegistration.h"

void registerMall() {
    // Each feature folder registers its own screens; a new folder adds its line here.
    registerMallFront();
    registerMallShop();
}
