#include "core/ShareUtil.h"

#include "core/AppConfig.h"
#include "platform/core/Log.h"
#include "platform/services/ShareKit.h"

namespace {

bool present(const std::optional<std::string>& v) { return v && !v->empty(); }

}  // namespace

void ShareUtil::share() {
    const auto& config = AppConfig::shared();
    if (!present(config.sharePlatformKey)) {
        // Registered at launch, asked by nobody: the person hears of it when sharing.
        HV_LOG("sharing platforms not registered: no kit key configured");
        return;
    }
    bool wechat = present(config.wechatAppId) && present(config.wechatAppSecret);
    bool qq = present(config.qqAppId) && present(config.qqAppKey);
    bool weibo = present(config.weiboAppKey) && present(config.weiboAppSecret) && present(config.weiboRedirectUri);

    std::vector<int> active{hv::ShareKit::kMail, hv::ShareKit::kSMS};
    if (wechat) active.push_back(hv::ShareKit::kWeChat);
    if (qq) active.push_back(hv::ShareKit::kQQ);

    auto& kit = hv::ShareKit::shared();
    kit.registerApp(
        *config.sharePlatformKey, active,
        [&kit](int platform) {
            if (platform == hv::ShareKit::kWeChat) kit.connect(platform, {"api"});
            else if (platform == hv::ShareKit::kQQ) kit.connect(platform, {"api", "oauth"});
        },
        [&config, wechat, qq, weibo](int platform, hv::ShareAppInfo& info) {
            switch (platform) {
                case hv::ShareKit::kQQ:
                    if (!qq) return;
                    info["appId"] = *config.qqAppId;
                    info["appKey"] = *config.qqAppKey;
                    info["authType"] = "both";
                    return;
                case hv::ShareKit::kWeChat:
                    if (!wechat) return;
                    info["appId"] = *config.wechatAppId;
                    info["appSecret"] = *config.wechatAppSecret;
                    return;
                case hv::ShareKit::kSinaWeibo:
                    if (!weibo) return;
                    info["appKey"] = *config.weiboAppKey;
                    info["appSecret"] = *config.weiboAppSecret;
                    info["redirectUri"] = *config.weiboRedirectUri;
                    info["authType"] = "both";
                    return;
                default:
                    return;
            }
        });
}
