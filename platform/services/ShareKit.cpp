#include "platform/services/ShareKit.h"

#include "platform/core/Log.h"

namespace hv {

ShareKit& ShareKit::shared() {
    static ShareKit kit;
    return kit;
}

void ShareKit::resetForTesting() { *this = ShareKit(); }

const std::vector<int>& ShareKit::knownPlatforms() {
    static const std::vector<int> all{kSinaWeibo, kMail, kSMS, kWeChat, kQQ};
    return all;
}

std::string ShareKit::platformName(int platform) {
    switch (platform) {
        case kSinaWeibo: return "Sina Weibo";
        case kMail: return "Mail";
        case kSMS: return "SMS";
        case kWeChat: return "WeChat";
        case kQQ: return "QQ";
        default: return "platform " + std::to_string(platform);
    }
}

void ShareKit::registerApp(std::string appKey, std::vector<int> activePlatforms, ImportHandler onImport,
                           ConfigurationHandler onConfiguration) {
    registered_ = true;
    appKey_ = std::move(appKey);
    active_ = std::move(activePlatforms);
    infos_.clear();
    connected_.clear();
    if (onImport)
        for (int p : active_) onImport(p);
    if (onConfiguration) {
        for (int p : knownPlatforms()) {
            ShareAppInfo info;
            onConfiguration(p, info);
            if (!info.empty()) infos_[p] = std::move(info);
        }
    }
    // The key is a credential: only its presence is logged.
    HV_LOG("share kit registered with " + std::to_string(active_.size()) + " platforms");
}

void ShareKit::connect(int platform, std::vector<std::string> libraryParts) {
    connected_[platform] = std::move(libraryParts);
}

ShareAppInfo ShareKit::appInfo(int platform) const {
    auto it = infos_.find(platform);
    return it == infos_.end() ? ShareAppInfo{} : it->second;
}

std::vector<std::string> ShareKit::connectedParts(int platform) const {
    auto it = connected_.find(platform);
    return it == connected_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace hv
