#include "mall/MallRegistration.h"

#include "mall/draw/DrawRegistration.h"
#include "mall/front/FrontRegistration.h"
#include "mall/goods/ShopRegistration.h"
#include "mall/goods/GroupGoodsRegistration.h"
#include "mall/older/OlderMallRegistration.h"
#include "mall/order/MyOrderRegistration.h"
#include "mall/order/OrderRegistration.h"
#include "mall/ware/WareRegistration.h"

void registerMall() {
    // Each feature folder registers its own screens; a new folder adds its line here.
    registerMallFront();
    registerMallShop();
    registerGroupGoods();
    registerMallOrder();
    registerMyOrders();
    registerMallWare();
    registerMallDraws();
    registerOlderMall();
}
