#pragma once

namespace hv::sandbox {

class Sandbox;

// The routes of the forms used without a login: the employee look-ups of the
// registration and password-reset forms, creating an account (which joins the
// union) and setting a new password. Passwords arrive encrypted under the sandbox's
// key and change the demo accounts in memory. A logged-in employee also gets the
// contact card of their own account ("au/queryUserVcardInfo.action").
void addAccountRoutes(Sandbox& sandbox);

}  // namespace hv::sandbox
