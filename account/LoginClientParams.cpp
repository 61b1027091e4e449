/*
 * Builds the JSON parameters of the login and code requests from the caller's values and details
 * of this device read at the moment of the call.
 */
#include "account/LoginClientParams.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"

hv::Json LoginClientParams::make(const std::string& userNo, const std::string& encryptedPasswd) {
    // An unavailable hardware address goes out as an empty string, so the key is present either
    // way.
    return hv::Json{
        {"userNo", userNo},
        {"passwd", encryptedPasswd},
        {"sysNo", "vhb"},
        {"appName", kAppName},
        {"appVersion", AppDelegate::shortVersion()},
        {"clientName", hv::Device::name()},
        {"clientMacAddress", MixUtil::macaddress().value_or("")},
        {"clientImeiNo", hv::Device::identifierForVendor()},
        {"clientOs", hv::format("%@ %@", hv::Device::systemName(), hv::Device::systemVersion())},
    };
}

hv::Json LoginClientParams::codeRequest(const std::string& userNo, const std::string& telphone) {
    // This is the same identifier that make sends as clientImeiNo.
    return hv::Json{{"userNo", userNo}, {"telphone", telphone}, {"clientImeiNo", hv::Device::identifierForVendor()}};
}
