#pragma once

// Registers the cash-gift screens (list, form, conditions).
void registerCashGift();
