#pragma once

// The employee's orders and the screens of one order.
void registerMyOrders();
