#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ShareKit.h"
#include "platform/services/ShareResponse.h"

namespace hv {

class View;

// What is shared: a text, an image asset and, per target, a title and a link.
struct ShareData {
    struct TargetContent {
        std::string title;
        std::string url;
    };
    std::string text;
    std::string imageName;
    std::map<std::string, TargetContent> targets;
};

// Every operation is optional.
class ShareMenuDelegate {
public:
    virtual ~ShareMenuDelegate() = default;
    // Before the target is shared to; the data (its text too) may be changed.
    virtual void willShareTo(const std::string& target, ShareData& data) {}
    virtual void didFinishShare(const ShareResponse& response) {}
};

// Stand-in for the icon-sheet share menu: registered once with an app key (and
// per-target connector credentials), it offers the given targets in an action
// sheet. Picking one asks the delegate, then stands in for the target's own screen
// with an alert ("分享" / "分享失败" / "取消") whose answer becomes the response. Its
// texts are those a phone set to Chinese shows.
class ShareMenu {
public:
    static constexpr const char* kSheetTitle = "分享到";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kShareTitle = "分享";
    static constexpr const char* kFailTitle = "分享失败";

    // Target names.
    static constexpr const char* kSms = "sms";
    static constexpr const char* kSina = "sina";
    static constexpr const char* kWechatSession = "wxsession";
    static constexpr const char* kWechatTimeline = "wxtimeline";
    static constexpr const char* kRenren = "renren";

    static ShareMenu& shared();
    void resetForTesting();

    void setAppKey(std::string key) { appKey_ = std::move(key); }
    const std::string& appKey() const { return appKey_; }
    void setConnector(const std::string& target, ShareAppInfo credentials) { connectors_[target] = std::move(credentials); }
    ShareAppInfo connector(const std::string& target) const;

    // Per-target contents used for every later share (the text and image are per call).
    ShareData& defaultData() { return defaults_; }

    // Shows the sheet; false (nothing shown) when the key is not the registered one.
    bool presentSnsIconSheet(const std::shared_ptr<View>& over, const std::string& appKey, const std::string& text,
                             const std::string& imageName, const std::vector<std::string>& targets,
                             std::weak_ptr<ShareMenuDelegate> delegate);
    static std::string targetTitle(const std::string& target);

private:
    ShareMenu() = default;
    void share(const std::string& target, ShareData data, std::weak_ptr<ShareMenuDelegate> delegate);

    std::string appKey_;
    std::map<std::string, ShareAppInfo> connectors_;
    ShareData defaults_;
};

}  // namespace hv
