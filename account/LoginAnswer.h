#pragma once
#include "platform/foundation/Json.h"

// The server's answer to a login ("loginSuccess", "loginMessage", "token",
// "loginUserInfo", "ownToTestDept"), adopted as this device's session in one order:
// the token, then the user (number, record, logged-in flag), then the last user
// number, written at once; the announcement menu reloads. Used by the login screen
// and by the automatic login after a registration.
class LoginAnswer {
public:
    // A refused login shows the server's message and answers false; an accepted one is stored, announced ("登陸成功！") and answers true.
    static bool adopt(const hv::Json& answer);
};
