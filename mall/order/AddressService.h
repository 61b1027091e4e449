#pragma once
#include <functional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv {
class ViewController;
}

// The employee's delivery addresses on the server: listing (own and campus-site
// addresses), deleting and making one the default. Each call needs a login: for a
// logged-out user it sends nothing and opens the login screen on `screen`'s stack. The
// answer goes to `done` while `screen` lives; a failure to the common handler, which
// opens the login screen when the session has ended.
class AddressService {
public:
    static constexpr const char* kListPath = "grouponAu/userAddress_queryByUserNo.action";
    static constexpr const char* kDeletePath = "grouponAu/userAddress_delAddress.action";
    static constexpr const char* kDefaultPath = "grouponAu/userAddress_modifyToDefault.action";
    static constexpr const char* kSavePath = "grouponAu/userAddress_saveAddress.action";
    static constexpr const char* kDefaultAddressPath = "grouponAu/userAddress_queryDefaultAddress.action";

    using Done = std::function<void(const hv::Json&)>;
    // "datas": own addresses, "adatas": the campus sites'.
    static void queryMyAllAddress(hv::ViewController& screen, Done done);
    // "total": how many were deleted; the caller counts exactly 1 as done.
    static void delAddress(const std::string& keyword, hv::ViewController& screen, Done done);
    // "total": how many changed; the caller counts 1 or more as done.
    static void modifyToDefault(const std::string& keyword, hv::ViewController& screen, Done done);

private:
    static void send(const char* path, const hv::Json* body, hv::ViewController& screen, Done done);
};
