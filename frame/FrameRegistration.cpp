/*
 * Registers the frame's own screens, segues, cells and service hooks, mostly as factories that
 * build a controller only when it is asked for. registerFrame runs the four group functions first
 * and then fills in the tab storyboards that still have no initial screen, so that loop has to
 * stay last. Settings also hang the sharing, key and version-check functions onto AppServices,
 * through which other code can call them without including the frame's headers.
 */
#include "frame/FrameRegistration.h"

#include "core/AppConfig.h"
#include "core/AppServices.h"
#include "core/Navigator.h"
#include "core/ShareUtil.h"
#include "core/WebPageLoader.h"
#include "frame/AppNavigationController.h"
#include "frame/AppTabBarController.h"
#include "frame/WaitViewController.h"
#include "frame/home/WelcomeTableViewController.h"
#include "ui/menus/ServiceTileCell.h"
#include "frame/mine/MineCollectionViewCell.h"
#include "frame/mine/MineWelcomeTableViewController.h"
#include "frame/mine/MyFavoritesTableViewController.h"
#include "frame/service/RoadConditionViewController.h"
#include "frame/service/ServiceWelcomeViewController.h"
#include "frame/service/WeatherViewController.h"
#include "frame/settings/AppVersionAgent.h"
#include "frame/settings/AboutUsViewController.h"
#include "frame/settings/PreferenceTableViewController.h"
#include "platform/services/ShareMenu.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Storyboard.h"

namespace {

using hv::Storyboard;
using Kind = hv::StoryboardSegue::Kind;

void registerHome() {
    Storyboard::registerInitial("Welcome", [] {
        return std::make_shared<AppNavigationController>(std::make_shared<WelcomeTableViewController>());
    });
    // ServiceTileCell belongs to the ui library, so its nib is registered here only if that has
    // not been done already.
    if (!hv::NibRegistry::hasNib(ServiceTileCell::kNibName)) ServiceTileCell::registerNib();
}

void registerService() {
    // One factory serves both registrations, so the page is built the same way whether opened as
    // the storyboard's initial screen or by identifier.
    auto page = [] { return std::make_shared<ServiceWelcomeViewController>(); };
    Storyboard::registerInitial("Service", page, "serviceWelcome");
    Storyboard::registerController("Service", "serviceWelcome", page);
    Storyboard::registerController("Service", "Road", [] { return std::make_shared<RoadConditionViewController>(); });
    Storyboard::registerController("Welcome", "weatherVC", [] { return std::make_shared<WeatherViewController>(); });
    // The road and weather pages fetch what they show over HTTP.
    WebPageLoader::install();
}

void registerMine() {
    // Copied into strings that the initial factory below captures by value, since it runs after
    // this function has returned.
    const std::string mine = MineWelcomeTableViewController::kStoryboard;
    const std::string page = MineWelcomeTableViewController::kIdentifier;

    Storyboard::registerController(mine, page, [] { return std::make_shared<MineWelcomeTableViewController>(); });
    Storyboard::registerInitial(mine, [mine, page]() -> std::shared_ptr<hv::ViewController> {
        // Makes the root through its registered identifier, the same one the segues below start
        // from, instead of constructing the class directly.
        auto root = Navigator::make(mine, page);
        return std::make_shared<AppNavigationController>(root);
    });
    Storyboard::registerController(mine, "myFavourate", [] { return std::make_shared<MyFavoritesTableViewController>(); });

    // Destinations owned by other parts (message centre, personal information,
    // settings) open once those parts register them.
    Storyboard::registerSegue(mine, page, MineWelcomeTableViewController::kFavorSegue, "myFavourate", Kind::Push);
    // Only the identifier is stored here, so the target screen may be registered by another
    // module, before or after this line.
    Storyboard::registerSegue(mine, page, MineWelcomeTableViewController::kMessageSegue, "myMessage", Kind::Push);
    Storyboard::registerSegue(mine, page, MineWelcomeTableViewController::kUserInfoSegue, "userInfoTVC", Kind::Push);
    Storyboard::registerSegue(mine, page, MineWelcomeTableViewController::kSettingSegue, "PreferenceTableViewController",
                              Kind::Push);

    hv::NibRegistry::registerNib(MineCollectionViewCell::kNibName, [] { return std::make_shared<MineCollectionViewCell>(); });
}

// The share menu's kit and its chat connector, with keys from the configuration.
void registerShareMenuKeys() {
    const auto& config = AppConfig::shared();
    auto& menu = hv::ShareMenu::shared();
    // Without a share kit key nothing is set up, not even the chat connector whose own keys may be
    // present.
    if (!config.shareKitKey || config.shareKitKey->empty()) return;
    menu.setAppKey(*config.shareKitKey);
    // The connector needs both the id and the secret; the URL is optional and becomes an empty
    // text when absent.
    if (config.wechatAppId && config.wechatAppSecret) {
        hv::ShareAppInfo wechat{{"appId", *config.wechatAppId},
                                {"appSecret", *config.wechatAppSecret},
                                {"url", config.wechatUrl.value_or("")}};
        menu.setConnector(hv::ShareMenu::kWechatSession, wechat);
        // The session and the timeline are separate share targets of the same chat app, so both
        // get the same credentials.
        menu.setConnector(hv::ShareMenu::kWechatTimeline, wechat);
    }
}

void registerSettings() {
    Storyboard::registerController(PreferenceTableViewController::kStoryboard, PreferenceTableViewController::kIdentifier,
                                   [] { return std::make_shared<PreferenceTableViewController>(); });
    Storyboard::registerController(PreferenceTableViewController::kStoryboard, AboutUsViewController::kIdentifier,
                                   [] { return std::make_shared<AboutUsViewController>(); });
    Storyboard::registerSegue(PreferenceTableViewController::kStoryboard, PreferenceTableViewController::kIdentifier,
                              PreferenceTableViewController::kAboutSegue, AboutUsViewController::kIdentifier, Kind::Push);

    auto& services = AppServices::shared();
    // The sharing and key hooks are lists, so these calls add to whatever other modules put there;
    // the three version hooks below are single slots, where a later assignment replaces an earlier
    // one.
    services.registerSharing.push_back([] { ShareUtil::share(); });
    services.registerServiceKeys.push_back(registerShareMenuKeys);
    // The agent is looked up inside each hook, so registering the hooks does not yet touch the
    // shared agent.
    services.setVersionCheckDebug = [](bool debug) { AppVersionAgent::sharedAgent()->debug = debug; };
    services.checkNewVersion = [] { AppVersionAgent::sharedAgent()->checkNewVersionForApp(); };
    // Only the alert's body and action are copied from the JSON; the other fields of the
    // notification keep their defaults.
    services.upgradeAppWithNotification = [](const hv::Json& note) {
        hv::LocalNotification n;
        n.alertBody = hv::jsonText(note, "alertBody");
        n.alertAction = hv::jsonText(note, "alertAction");
        AppVersionAgent::sharedAgent()->upgradeAppWithNotification(n);
    };
}

}  // namespace

// The group functions have already given "Welcome", "Service" and "Mine" their initial screens, so
// in practice the loop at the end concerns "Announcement" and "Groupon".
void registerFrame() {
    registerHome();
    registerService();
    registerMine();
    registerSettings();
    Storyboard::registerInitial("Main", [] { return std::make_shared<WaitViewController>(); });
    Storyboard::registerController("Main", "mainTabBar", [] { return std::make_shared<AppTabBarController>(); });
    // A tab storyboard is a navigation stack over the root screen its subsystem
    // registers (under the identifier named here), or over a plain screen until the
    // subsystem that owns it is built.
    struct TabRoot { const char* storyboard; const char* root; };
    for (const TabRoot tab : {TabRoot{"Welcome", nullptr}, TabRoot{"Announcement", "AnnounceViewController"},
                              TabRoot{"Groupon", "grouponNew"}, TabRoot{"Mine", nullptr}, TabRoot{"Service", nullptr}}) {
        // An initial screen registered earlier by a subsystem wins; running registerFrame before
        // that subsystem would put this fallback in first.
        if (Storyboard::hasInitial(tab.storyboard)) continue;
        // The row is captured by value because the loop variable is gone by the time the factory
        // runs.
        Storyboard::registerInitial(tab.storyboard, [tab] {
            hv::ViewControllerPtr root;
            // Looked up when the tab is opened, not now. If no root comes back, the navigation
            // stack gets an empty view controller, so the tab still exists.
            if (tab.root) root = Navigator::make(tab.storyboard, tab.root);
            return std::make_shared<AppNavigationController>(root ? root : std::make_shared<hv::ViewController>());
        });
    }
}
