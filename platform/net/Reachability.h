#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/RunLoop.h"

namespace hv {

inline constexpr const char* kNetworkReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

// Watches whether a host can be reached and how: 0 not reachable (or reachable
// only once a connection has been established), 1 mobile data, 2 Wi-Fi. On this
// platform a loopback host, or any running interface with a route, counts as
// Wi-Fi; there is no mobile data unless a status is forced.
//
// Once its notifier runs, the monitor re-checks every two seconds on the main
// loop and posts kNetworkReachabilityChangedNotification (object: the monitor as
// std::shared_ptr<Reachability>) whenever its status changes.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    enum : int { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

    static std::shared_ptr<Reachability> reachabilityWithHostName(std::string hostName);
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    const std::string& hostName() const { return hostName_; }
    // The status now: a forced status if any, else a fresh check.
    int status() const;

    // Main thread only.
    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const { return timer_ != 0; }
    // Checks now and posts the notification if the status changed.
    void update();

    // Forces this monitor's status (tests); std::nullopt returns to real checks.
    void setStatusForTesting(std::optional<int> status);
    // Forces every monitor's status (tests and the terminal front end); running
    // notifiers post the change at once. Main thread only.
    static void overrideStatus(std::optional<int> status);
    static std::optional<int> overriddenStatus();

    // The rule: not reachable, or a connection must first be established, gives
    // 0; otherwise 1 over mobile data and 2 over Wi-Fi.
    static int statusFromFlags(bool reachable, bool connectionRequired, bool isWWAN);

private:
    explicit Reachability(std::string hostName);
    int probe() const;

    std::string hostName_;
    std::optional<int> forced_;
    int lastStatus_ = NotReachable;
    TimerId timer_ = 0;
};

}  // namespace hv
