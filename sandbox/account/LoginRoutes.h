#pragma once

namespace hv::sandbox {

class Sandbox;

// The login's server side: the device check, the SMS code of the server route, the
// login itself (the password decrypted with the sandbox's key and checked against the
// demo accounts) and the device-token report. A device becomes known to an account
// when it logs in; until then the device check asks for an SMS code. Wrong passwords
// spend a budget per account and per device (LoginFailures).
void addLoginRoutes(Sandbox& sandbox);

}  // namespace hv::sandbox
