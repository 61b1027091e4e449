#pragma once

// The older mall pages: the shop details and ware pages with favourites, the older
// front page and its search page.
void registerOlderMall();
