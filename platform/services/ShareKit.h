#pragma once
#include <optional>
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

    // What one share sends.
    struct Params {
        std::string text, title, url;
        std::vector<std::string> imageNames;
    };
    enum class State { Begin, Success, Fail, Cancel };
    using Completion = std::function<void(int platform, State state, const std::string& error)>;

    static ShareKit& shared();
    // The share sheet: one button per active platform and "取消". Choosing a platform
    // stands in for its own screen and reports Success, or Fail with the text that
    // `failNextShare` set; "取消" reports Cancel. False (nothing shown) before the app
    // registered.
    bool showShareActionSheet(Params params, Completion completion);
    // The next share ends in failure with this error text (tests and the text front end).
    void failNextShare(std::string error) { nextError_ = std::move(error); }
    const std::optional<Params>& lastShared() const { return lastShared_; }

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
    std::optional<std::string> nextError_;
    std::optional<Params> lastShared_;
};

}  // namespace hv
