#include "union/UnionRegistration.h"

void registerUnion() {
    // Each feature folder registers its own screens; a new folder adds its line here.
}
