/*
 * Registers the settings and About pages and fills the AppServices entries for sharing, service
 * keys and version checks. The entries are plain callables, so their callers need not know
 * ShareUtil, ShareMenu or AWVersionAgent.
 */
#include "app/AWVersionAgent.h"
#include "app/AboutUsViewController.h"
#include "app/AppConfig.h"
#include "app/AppRegistration.h"
#include "app/AppServices.h"
#include "app/PreferenceTableViewController.h"
#include "app/ShareUtil.h"
#include "platform/services/ShareMenu.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/Storyboard.h"

namespace {

// The share menu's kit and its chat connector, with keys from the configuration.
void registerShareMenuKeys() {
    const auto& config = AppConfig::shared();
    auto& menu = hv::ShareMenu::shared();
    // Without a kit key the connectors are skipped as well, even if their own keys are configured.
    if (!config.shareKitKey || config.shareKitKey->empty()) return;
    menu.setAppKey(*config.shareKitKey);
    // Both the id and the secret are required; a missing url is passed as empty text.
    if (config.wechatAppId && config.wechatAppSecret) {
        hv::ShareAppInfo wechat{{"appId", *config.wechatAppId},
                                {"appSecret", *config.wechatAppSecret},
                                {"url", config.wechatUrl.value_or("")}};
        menu.setConnector(hv::ShareMenu::kWechatSession, wechat);
        menu.setConnector(hv::ShareMenu::kWechatTimeline, wechat);
    }
}

}  // namespace

void registerPreferenceScreens() {
    using hv::Storyboard;
    Storyboard::registerController(PreferenceTableViewController::kStoryboard, PreferenceTableViewController::kIdentifier,
                                   [] { return std::make_shared<PreferenceTableViewController>(); });
    Storyboard::registerController(PreferenceTableViewController::kStoryboard, AboutUsViewController::kIdentifier,
                                   [] { return std::make_shared<AboutUsViewController>(); });
    Storyboard::registerSegue(PreferenceTableViewController::kStoryboard, PreferenceTableViewController::kIdentifier,
                              PreferenceTableViewController::kAboutSegue, AboutUsViewController::kIdentifier,
                              hv::StoryboardSegue::Kind::Push);

    auto& services = AppServices::shared();
    services.registerSharing = [] { ShareUtil::share(); };
    // The SMS-verification client registers its keys through the same entry: keep it.
    auto previousKeys = services.registerServiceKeys;
    // Wraps the earlier entry: appRegisterAll registers the login screens first, so the SMS keys
    // are set before the share menu's. The old callable is captured as a copy, since calling
    // services.registerServiceKeys from in here would recurse. Each further call of this function
    // adds another layer.
    services.registerServiceKeys = [previousKeys] {
        // The earlier entry may be unset if nothing has filled it.
        if (previousKeys) previousKeys();
        registerShareMenuKeys();
    };
    services.setVersionCheckDebug = [](bool debug) { AWVersionAgent::sharedAgent()->debug = debug; };
    services.checkNewVersion = [] { AWVersionAgent::sharedAgent()->checkNewVersionForApp(); };
    // Rebuilds a notification from the JSON with only its body and action texts; the other fields
    // keep their defaults.
    services.upgradeAppWithNotification = [](const hv::Json& note) {
        hv::LocalNotification n;
        n.alertBody = hv::jsonText(note, "alertBody");
        n.alertAction = hv::jsonText(note, "alertAction");
        AWVersionAgent::sharedAgent()->upgradeAppWithNotification(n);
    };
}
