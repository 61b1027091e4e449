#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What the mall's order books read and write alike.

// Cents as yuan with two decimals ("176.00").
std::string yuanFromCents(long long cents);

}  // namespace hv::sandbox
