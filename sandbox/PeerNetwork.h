#pragma once
#include <string>

namespace hv::sandbox {

// The network an address belongs to, as a budget kept per address counts it as well: one
// holder of a whole network has many addresses but one network. "a.b.c.0/24" for IPv4
// (an IPv4 address mapped into IPv6 too), the first four groups and "::/64" for IPv6; an
// address that reads as neither is its own network.
std::string networkOf(const std::string& address);

}  // namespace hv::sandbox
