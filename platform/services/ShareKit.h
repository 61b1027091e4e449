#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hv {

// Credentials a platform is configured with (application id, key, secret, redirect
// address, auth type...), as the kit's application-info object holds them.
using ShareAppInfo = std::map<std::string, std::string>;

// Stand-in for the social-sharing kit: an app registers once with the kit's key, the
// platforms it may offer, an import handler (which platform libraries to connect) and
// a configuration handler (each platform's credentials). Nothing leaves the machine:
// the kit only keeps what it was told, so that share menus know what is offered.
class ShareKit {
public:
    // Platform numbers as the kit counts them.
    static constexpr int kSinaWeibo = 1;
    static constexpr int kMail = 18;
    static constexpr int kSMS = 19;
    static constexpr int kWeChat = 997;
    static constexpr int kQQ = 998;

    using ImportHandler = std::function<void(int platform)>;
    using ConfigurationHandler = std::function<void(int platform, ShareAppInfo& info)>;

    static ShareKit& shared();
    void resetForTesting();

    // Registers the app; the import handler is called for each active platform and the
    // configuration handler for each platform the kit knows, in the kit's own order.
    void registerApp(std::string appKey, std::vector<int> activePlatforms, ImportHandler onImport,
                     ConfigurationHandler onConfiguration);
    // Called from an import handler: the platform's library pieces the kit drives.
    void connect(int platform, std::vector<std::string> libraryParts);

    bool isRegistered() const { return registered_; }
    const std::string& appKey() const { return appKey_; }
    const std::vector<int>& activePlatforms() const { return active_; }
    // Empty when the configuration handler gave nothing for the platform.
    ShareAppInfo appInfo(int platform) const;
    std::vector<std::string> connectedParts(int platform) const;

    // Every platform the kit knows, in its order.
    static const std::vector<int>& knownPlatforms();
    static std::string platformName(int platform);

private:
    ShareKit() = default;
    bool registered_ = false;
    std::string appKey_;
    std::vector<int> active_;
    std::map<int, ShareAppInfo> infos_;
    std::map<int, std::vector<std::string>> connected_;
};

}  // namespace hv
