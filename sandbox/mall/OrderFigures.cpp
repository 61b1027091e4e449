/*
 * Turns whole cents into yuan text without floating point: 5 gives "0.05", 12345 gives "123.45".
 */
#include "sandbox/mall/OrderFigures.h"

#include <charconv>
#include <cstdio>

namespace hv::sandbox {

std::string yuanFromCents(long long cents) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%lld.%02lld", cents / 100, cents % 100);
    return buffer;
}

}  // namespace hv::sandbox
