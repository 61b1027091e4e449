#pragma once

namespace hv::shell {

// Starts the app inside this process: its windows, first screen and start-up timers.
// The app reads the server address from HV_SERVER, which hv sets before this runs.
// A registration for push notifications gets this phone's stand-in device token.
void launchApp();

// Ends the app in a fixed order before the process exits: the screens and the
// delegate go first (they unregister from the services), then the HTTP thread stops,
// and what is left queued on the main loop or observing notifications is dropped.
void shutdownApp();

}  // namespace hv::shell
