#pragma once

namespace hv::shell {

// Starts the app inside this process: its windows, first screen and start-up timers.
// The app reads the server address from HV_SERVER, which hv sets before this runs.
void launchApp();

}  // namespace hv::shell
