#pragma once

// The shop page and its coupons.
void registerMallShop();
