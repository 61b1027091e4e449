/*
 * Offers the registered share platforms in an action sheet and reports the outcome through a
 * completion handler. Choosing a platform records the parameters in lastShared_ and sends nothing.
 * registerApp has to come before the sheet can be shown, as it sets the platforms that become the
 * sheet's rows; it also gathers each platform's settings for appInfo.
 */
#include "platform/services/ShareKit.h"

#include "platform/core/Log.h"
#include "platform/ui/ActionSheet.h"

namespace hv {

ShareKit& ShareKit::shared() {
    static ShareKit kit;
    return kit;
}

// Assigns a fresh object over the singleton, so references obtained from shared() stay valid.
void ShareKit::resetForTesting() { *this = ShareKit(); }

const std::vector<int>& ShareKit::knownPlatforms() {
    static const std::vector<int> all{kSinaWeibo, kMail, kSMS, kWeChat, kQQ};
    return all;
}

std::string ShareKit::platformName(int platform) {
    switch (platform) {
        case kSinaWeibo: return "新浪微博";
        case kMail: return "邮件";
        case kSMS: return "短信";
        case kWeChat: return "微信";
        case kQQ: return "QQ";
        // An id outside the known ones still gets a title, so it can appear as a row in the sheet.
        default: return "platform " + std::to_string(platform);
    }
}

void ShareKit::registerApp(std::string appKey, std::vector<int> activePlatforms, ImportHandler onImport,
                           ConfigurationHandler onConfiguration) {
    registered_ = true;
    appKey_ = std::move(appKey);
    active_ = std::move(activePlatforms);
    // Emptied before the handlers run, so a repeated registration starts clean and connect() calls
    // made from `onImport` are kept.
    infos_.clear();
    connected_.clear();
    if (onImport)
        for (int p : active_) onImport(p);
    if (onConfiguration) {
        // Settings are asked for every known platform, not just the active ones. Those left empty
        // are not stored, and appInfo then returns a default value.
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

// True means that the sheet was shown, not that anything was shared; the outcome arrives later
// through `completion`.
bool ShareKit::showShareActionSheet(Params params, Completion completion) {
    if (!registered_) {
        HV_LOG("ShareKit: share sheet asked for before the app registered");
        return false;
    }
    std::vector<std::string> titles;
    for (int p : active_) titles.push_back(platformName(p));
    // The sheet keeps its own copy in the order of its titles, so a row still maps to the right
    // platform if registerApp runs while the sheet is open.
    std::vector<int> platforms = active_;
    auto sheet = std::make_shared<ActionSheet>(
        "分享到", "取消", "", titles,
        [this, platforms, params = std::move(params), completion = std::move(completion)](ActionSheet&, int index) {
            // With three platforms, rows 0 to 2 are choices, while -1 or 3 counts as cancelling
            // and reports platform 0 without a Begin.
            if (index < 0 || index >= static_cast<int>(platforms.size())) {
                if (completion) completion(0, State::Cancel, "");
                return;
            }
            int platform = platforms[static_cast<std::size_t>(index)];
            if (completion) completion(platform, State::Begin, "");
            if (nextError_) {
                std::string error = *nextError_;
                // The error is used up by one attempt. It is cleared before `completion` runs, so
                // a new share started from there is not affected by it, and lastShared_ keeps its
                // earlier value.
                nextError_.reset();
                if (completion) completion(platform, State::Fail, error);
                return;
            }
            lastShared_ = params;
            if (completion) completion(platform, State::Success, "");
        });
    sheet->showInView(nullptr);
    return true;
}

}  // namespace hv
