#include "mall/MallRegistration.h"

void registerMall() {
    // Each feature folder registers its own screens; a new folder adds its line here.
}
