#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What the mall's order books read and write alike.

// A whole number sent as a number or as its digits; nothing for anything else
// (a fraction, a word, an empty text).
std::optional<long long> wholeNumberIn(const Json& value);
// Cents as yuan with two decimals ("176.00").
std::string yuanFromCents(long long cents);

}  // namespace hv::sandbox
