/*
 * Works out whether a host can be reached and posts a notification when the answer changes. A
 * status comes from the monitor's own forced value, else from the process-wide override, else from
 * a probe of loopback names, address literals or the machine's routed interfaces; other host names
 * are not looked up. While a notifier runs, a repeating timer on the main run loop calls update(),
 * which compares the fresh status with the last one seen. Running monitors are also kept in a weak
 * list, through which a process-wide override reaches them without waiting for the timer.
 */
#include "platform/net/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/core/NotificationCenter.h"

namespace hv {

namespace {

constexpr double kPollSeconds = 2.0;

std::optional<int>& processOverride() {
    static std::optional<int> value;
    return value;
}

// Monitors whose notifier runs, so that a process-wide override reaches them.
std::vector<std::weak_ptr<Reachability>>& notifying() {
    // Weak entries, so the list does not keep a monitor alive; expired ones are swept out whenever
    // a notifier starts or stops.
    static std::vector<std::weak_ptr<Reachability>> list;
    return list;
}

bool isLoopbackName(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The dot matters: "app.localhost" is loopback, "mylocalhost" is not. Numeric loopback
    // addresses are left to literalReachable.
    return host == "localhost" || host.ends_with(".localhost");
}

// Interfaces that carry a route (IPv4 or IPv6), loopback excluded.
std::set<std::string> routedInterfaces() {
    std::set<std::string> names;
    std::ifstream v4("/proc/net/route");
    std::string line;
    std::getline(v4, line);  // column titles
    while (std::getline(v4, line)) {
        std::istringstream in(line);
        std::string iface;
        if (in >> iface) names.insert(iface);
    }
    std::ifstream v6("/proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        std::istringstream in(line);
        // The IPv6 table has no title row and names the interface in its last column, so the loop
        // overwrites `last` until the line ends.
        std::string field, last;
        while (in >> field) last = field;
        if (!last.empty()) names.insert(last);
    }
    names.erase("lo");
    return names;
}

bool anyRoutedInterfaceUp() {
    auto routed = routedInterfaces();
    if (routed.empty()) return false;
    ifaddrs* list = nullptr;
    // A failed query counts as no interface up. The list is freed further down, on the path where
    // the call succeeded.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // An interface can appear once per address, so the walk stops at the first entry that is up,
    // running and routed.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_name || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && routed.count(a->ifa_name)) up = true;
    }
    freeifaddrs(list);
    return up;
}

// For an address literal: the kernel has a route to it when a UDP socket can be
// connected there (nothing is sent).
std::optional<bool> literalReachable(const std::string& host) {
    // Three answers: nullopt when the host is not an address literal, true when the kernel accepts
    // the connect, false when the socket or the connect fails.
    std::string bare = host;
    // inet_pton does not accept the brackets of a URL-style IPv6 host, so "[::1]" becomes "::1"
    // first.
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    sockaddr_storage addr{};
    socklen_t len = 0;
    // Both pointers view the same storage; whichever parse succeeds fills it in and sets the
    // family that socket() reads back through ss_family.
    auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
    if (inet_pton(AF_INET, bare.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(80);
        len = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, bare.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(80);
        len = sizeof(sockaddr_in6);
    } else {
        return std::nullopt;
    }
    int fd = ::socket(addr.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(std::string hostName) {
    // The constructor is private, out of reach of std::make_shared. Monitors must be owned by a
    // shared_ptr, because the notifier relies on weak_from_this().
    return std::shared_ptr<Reachability>(new Reachability(std::move(hostName)));
}

Reachability::Reachability(std::string hostName) : hostName_(std::move(hostName)) {}

Reachability::~Reachability() {
    // The timer holds just a weak pointer, so a monitor can be destroyed while its notifier still
    // runs; the timer has to be cancelled here.
    if (timer_) RunLoop::main().cancel(timer_);
}

int Reachability::statusFromFlags(bool reachable, bool connectionRequired, bool isWWAN) {
    // A required connection outweighs reachability: (true, true, false) gives 0, (true, false,
    // true) gives 1 and (true, false, false) gives 2.
    if (!reachable || connectionRequired) return NotReachable;
    return isWWAN ? ReachableViaWWAN : ReachableViaWiFi;
}

int Reachability::probe() const {
    bool reachable;
    if (isLoopbackName(hostName_)) reachable = true;
    else if (auto literal = literalReachable(hostName_)) reachable = *literal;
    else reachable = anyRoutedInterfaceUp();
    // Both flags are fixed to false, so a probe yields either 0 or 2.
    return statusFromFlags(reachable, false, false);
}

int Reachability::status() const {
    // The monitor's own forced status takes precedence over the process-wide one.
    if (forced_) return *forced_;
    if (auto& o = processOverride()) return *o;
    return probe();
}

bool Reachability::startNotifier() {
    if (timer_) return true;
    // The starting status is the baseline: it is not posted itself, and later checks are compared
    // with it.
    lastStatus_ = status();
    // A strong pointer in the timer's callback would keep the monitor alive for as long as the
    // timer repeats.
    std::weak_ptr<Reachability> weak = weak_from_this();
    timer_ = RunLoop::main().schedule(
        Seconds(kPollSeconds),
        [weak] {
            if (auto self = weak.lock()) self->update();
        },
        true);
    auto& list = notifying();
    std::erase_if(list, [](const auto& w) { return w.expired(); });
    if (!weak.expired()) list.push_back(weak);
    return true;
}

void Reachability::stopNotifier() {
    if (!timer_) return;
    RunLoop::main().cancel(timer_);
    timer_ = 0;
    std::erase_if(notifying(), [this](const auto& w) {
        auto p = w.lock();
        return !p || p.get() == this;
    });
}

void Reachability::update() {
    int now = status();
    if (now == lastStatus_) return;
    // Stored before posting, so an observer that calls update() again does not trigger the same
    // notification twice.
    lastStatus_ = now;
    // Without a running notifier the change is recorded but not announced.
    if (!timer_) return;
    std::shared_ptr<Reachability> self = weak_from_this().lock();
    NotificationCenter::defaultCenter().post(kNetworkReachabilityChangedNotification, self);
}

void Reachability::setStatusForTesting(std::optional<int> status) {
    forced_ = status;
    update();
}

void Reachability::overrideStatus(std::optional<int> status) {
    // Set before the loop, because each update() reads it through status(). A monitor with its own
    // forced status sees no change and posts nothing.
    processOverride() = status;
    auto list = notifying();  // observers may start or stop notifiers
    for (auto& weak : list)
        if (auto r = weak.lock()) r->update();
}

std::optional<int> Reachability::overriddenStatus() { return processOverride(); }

}  // namespace hv
