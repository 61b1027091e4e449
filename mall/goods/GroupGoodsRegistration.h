#pragma once

// The group-goods page, under the front page's board and the order screens' board.
void registerGroupGoods();
