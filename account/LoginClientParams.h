#pragma once
#include <string>

#include "platform/foundation/Json.h"

// The parameters of a login request ("login/doLogin.action"): the employee number,
// the encrypted password and the description of this client that the server records
// with every login ("sysNo", "appName", "appVersion", "clientName",
// "clientMacAddress", "clientImeiNo", "clientOs").
class LoginClientParams {
public:
    // The application's bundle name as the server knows it.
    static constexpr const char* kAppName = "hv";

    static hv::Json make(const std::string& userNo, const std::string& encryptedPasswd);
    // The parameters of a code request ("nau/querySmsCode.action") for the number on file:
    // with this phone's identifier, so that the server counts its owner's phone apart
    // from strangers asking for her codes.
    static hv::Json codeRequest(const std::string& userNo, const std::string& telphone);
};
