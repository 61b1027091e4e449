/*
 * Turns the stored joining date into the page's date text.
 */
#include "salary/insurance/Insurance.h"

#include "core/ServerDate.h"

std::string Insurance::joinsDatText() const {
    return ServerDate(joinsDat).dayTitle();
}
