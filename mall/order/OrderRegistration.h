#pragma once

// The order screens of the mall.
void registerMallOrder();
