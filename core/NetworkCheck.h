#pragma once

// The one check before a request that needs the network: with none, the user is told
// and the caller stays. Some screens word the message with "！"; they pass it.
class NetworkCheck {
public:
    static constexpr const char* kMessage = "網絡不給力";
    static constexpr const char* kMessageExclaimed = "網絡不給力！";
    // A few screens end it with a half-width "!".
    static constexpr const char* kMessageExclaimedHalfWidth = "網絡不給力!";

    // Whether the app sees a network now; when not, shows `message` and answers false.
    static bool isReachable(const char* message = kMessage);
    // Whether the app sees a network now, telling the user nothing (steps that skip
    // quietly without one).
    static bool isOnline();
};

// Decides before a request whether it may go out, and shows the user why not (a
// placeholder over the screen, a message).
class NetworkGate {
public:
    virtual ~NetworkGate() = default;
    virtual bool allows() = 0;
};
