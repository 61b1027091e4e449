/*
 * Describes the host to the rest of the program. The system name and version are process-wide
 * strings changed by setters, not values read from the operating system. One mutex guards them and
 * is also held through the whole of `identifierForVendor`, so two threads cannot each make an
 * identifier. That mutex is not recursive: `systemMajorVersion` takes no lock itself because it
 * calls `systemVersion`, which does.
 */
#include "platform/foundation/Device.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Regex.h"

namespace hv {

namespace {

std::mutex gDeviceMutex;
std::string gSystemName = "Linux";
std::string gSystemVersion = "9.0";

std::string newUuid() {
    std::string bytes = randomBytes(16);
    if (bytes.size() != 16) return {};
    auto b = reinterpret_cast<unsigned char*>(bytes.data());
    // Replaces the high four bits and keeps the random low ones: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    // Replaces the top two bits: 0xFF becomes 0xBF, so the digit printed here is 8, 9, A or B.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hex digits, four hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// Accepts upper case only, the form `newUuid` prints; a stored line in another form is passed
// over.
bool isUuid(const std::string& text) {
    static const Regex uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return uuid.matches(text);
}

}  // namespace

std::string Device::name() {
    // The buffer starts zeroed and its last byte is not offered to `gethostname`, so the text is
    // terminated even if a long name is cut.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return "localhost";
    return host;
}

std::string Device::systemName() {
    std::lock_guard lock(gDeviceMutex);
    return gSystemName;
}

void Device::setSystemName(std::string_view name) {
    std::lock_guard lock(gDeviceMutex);
    gSystemName = name;
}

std::string Device::systemVersion() {
    std::lock_guard lock(gDeviceMutex);
    return gSystemVersion;
}

void Device::setSystemVersion(std::string_view version) {
    std::lock_guard lock(gDeviceMutex);
    gSystemVersion = version;
}

int Device::systemMajorVersion() {
    std::string v = systemVersion();
    int major = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        major = major * 10 + (c - '0');
        // Stops long before `int` could overflow: a long run of nines ends at 999999.
        if (major > 100000) break;
    }
    return major;
}

std::string Device::identifierForVendor() {
    std::lock_guard lock(gDeviceMutex);
    // The usual place, then a second one for when the first is blocked (a folder in
    // its way, say): either way the same id comes back at every start.
    const std::filesystem::path places[] = {std::filesystem::path(Folders::preferences()) / "identifierForVendor",
                                            std::filesystem::path(Folders::applicationSupport()) / "identifierForVendor"};
    // Both places are read before anything is made, so an identifier kept in the second is found
    // even when the first has none.
    for (const auto& path : places) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::ifstream in(path);
        std::string stored;
        if (in && std::getline(in, stored) && isUuid(stored)) return stored;
    }
    std::string made = newUuid();
    std::string error;
    // Tried in the order they are read; the first successful write ends the search, and the
    // reasons for failures are gathered for the log.
    for (const auto& path : places) {
        std::string why;
        if (Folders::writeFileAtomically(path.string(), made + "\n", 0600, &why)) return made;
        error += (error.empty() ? "" : "; ") + path.string() + ": " + why;
    }
    HV_LOG("Device: cannot keep the vendor identifier: " + error);
    return made;
}

std::string Device::macAddress() {
    std::string found = "02:00:00:00:00:00";
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface may have no address, hence the null test before the family is read.
        // AF_PACKET entries carry the link-layer address, laid out as `sockaddr_ll`.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
        auto* ll = reinterpret_cast<sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen != 6) continue;
        bool zero = true;
        for (int i = 0; i < 6; ++i) zero = zero && ll->sll_addr[i] == 0;
        if (zero) continue;
        char text[18];
        std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", ll->sll_addr[0], ll->sll_addr[1],
                      ll->sll_addr[2], ll->sll_addr[3], ll->sll_addr[4], ll->sll_addr[5]);
        found = text;
        // Leaves the loop rather than the function, so that the list is still freed below.
        break;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace hv
