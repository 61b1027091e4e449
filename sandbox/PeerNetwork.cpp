#include "sandbox/PeerNetwork.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace hv::sandbox {

std::string networkOf(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1)
        return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + ".0/24";
    // A zone ("fe80::1%eth0") names no other network.
    const std::string bare = address.substr(0, address.find('%'));
    if (inet_pton(AF_INET6, bare.c_str(), bytes.data()) != 1) return address;
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(bytes.begin(), bytes.begin() + 12, kMapped))
        return std::to_string(bytes[12]) + "." + std::to_string(bytes[13]) + "." + std::to_string(bytes[14]) + ".0/24";
    char text[48];
    std::snprintf(text, sizeof text, "%x:%x:%x:%x::/64", bytes[0] << 8 | bytes[1], bytes[2] << 8 | bytes[3],
                  bytes[4] << 8 | bytes[5], bytes[6] << 8 | bytes[7]);
    return text;
}

}  // namespace hv::sandbox
