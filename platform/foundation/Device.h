#pragma once
#include <string>
#include <string_view>

namespace hv {

// Facts about the device the app runs on. The system name and version are settings
// (defaults "Linux" and "9.0") because the UI branches on them and tests pin them.
class Device {
public:
    static std::string name();  // the host name
    static std::string systemName();
    static void setSystemName(std::string_view name);
    static std::string systemVersion();
    static void setSystemVersion(std::string_view version);
    // The leading number of the version ("9.0" gives 9; 0 when there is none).
    static int systemMajorVersion();
    // A UUID made on first use and kept under the app home, the same on every call
    // and across restarts (upper-case, as "E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
    static std::string identifierForVendor();
    // The hardware address of the first interface that is not the loopback, as
    // "aa:bb:cc:dd:ee:ff"; "02:00:00:00:00:00" when there is none.
    static std::string macAddress();
};

}  // namespace hv
