/*
 * Drives the app's launch, session and notifications. Launching prepares addresses, cache folders,
 * reachability and the database, and schedules initApp, which builds the tab frame and then checks
 * the stored session, or leaves that pending until the network is up. login() asks the server
 * about the stored token, and its answer leads either to storeLoggedInUser or to logOutLocally.
 * Other modules are reached through AppServices hooks, which may be unset. The badge code relies
 * on the fourth tab being the "我的" screen.
 */
#include "core/AppDelegate.h"

#include <cstdio>
#include <cstdlib>

#include "core/AppConfig.h"
#include "core/AppServices.h"
#include "core/DBConnect.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<AppDelegate>& slot() {
    // The pointer is allocated and never freed, so no delegate is destroyed during static
    // destruction, when the notification center its destructor uses might be gone already.
    static auto& delegate = *new std::shared_ptr<AppDelegate>();
    return delegate;
}

// Host part of a URL such as "http://host:8080/x".
std::string hostOf(const std::string& url) {
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = url.find_first_of(":/", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    // Zero means the launch never registered an observer.
    if (reachabilityObserver_) hv::NotificationCenter::defaultCenter().removeObserver(reachabilityObserver_);
}

AppDelegate& AppDelegate::shared() { return *sharedPtr(); }

std::shared_ptr<AppDelegate> AppDelegate::sharedPtr() {
    // Has to be owned by a shared_ptr, since launching and login() take weak_from_this. A call
    // after a reset makes a new delegate.
    if (!slot()) slot() = std::make_shared<AppDelegate>();
    return slot();
}

void AppDelegate::resetForTesting() { slot().reset(); }

std::string AppDelegate::shortVersion() { return "2.3.1"; }
std::string AppDelegate::buildVersion() { return "231"; }

bool AppDelegate::didFinishLaunching(hv::Application& app, const hv::Json&) {
    // 1. Session state and the server host.
    logined_ = false;
    // Comes first because the reachability monitor below needs hostName and the later login needs
    // currentTokenKey.
    configureAddresses();
    const auto& config = AppConfig::shared();
    // Set before this launch sends any request of its own, so the limits hold from the first
    // answer.
    hv::HttpClient::setSizeLimits(config.maxAnswerBytes, config.maxDownloadBytes);
    // 2. Keys of the outside services.
    AppServices::callAll(AppServices::shared().registerServiceKeys, "service key registration");
    // 3. Remote notifications: badge, sound and alert.
    app.registerUserNotificationSettings(0b111);
    app.registerForRemoteNotifications();
    // 4. Server addresses: set with the session state above.
    // 5. The old cache under Documents is emptied.
    MixUtil::removeDirFile(hv::Folders::documents() + "/vhbCache");
    // 6. Cache folders and the learning server.
    cacheDirectory = hv::Folders::caches() + "/vhbCache";
    cacheCloudDirectory = hv::Folders::caches() + "/kvtCache";
    // 7. The learning module's cache folders.
    for (const char* sub : {"coverImg/", "courseware/", "coursewareAttachment/", "indexImg/"}) {
        std::string path = cacheCloudDirectory + "/" + sub;
        std::string error;
        // A folder that cannot be made is only logged; the launch goes on with the next one.
        if (!hv::Folders::createDirectory(path, true, &error)) {
            hv::Log::line("error:" + error);
            hv::Log::line("目錄創建不成功！");
        }
    }
    // 8. Reachability of the server host.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // The observer holds the delegate weakly. A strong pointer would keep it alive through the
    // notification center, and the destructor that removes the observer would not run.
    reachabilityObserver_ = hv::NotificationCenter::defaultCenter().addObserver(
        hv::kNetworkReachabilityChangedNotification, [weak](const hv::Notification&) {
            if (auto self = weak.lock()) self->reachabilityChanged();
        });
    hostReachability = hv::Reachability::reachabilityWithHostName(hostName);
    hostReachability->startNotifier();
    // Takes the present status at once, since the observer hears only of changes. No checks are
    // pending yet, so this cannot start a login before the tab frame exists.
    updateReachabilityStatus(*hostReachability);
    // 9. Bar look: the app's navigation controllers dress their own bars.
    app.setStatusBarStyle(hv::Application::StatusBarStyle::Default);
    // 10. Image-saving mode.
    noImage = hv::UserDefaults::standard().boolForKey("imageFlag");
    // 11. The tab frame, 3.0 s later.
    hv::RunLoop::main().schedule(hv::Seconds(3.0), [weak] {
        // Runs from the main loop after this method has returned, so the database steps below are
        // done by then. If the delegate has gone in the meantime, nothing happens.
        if (auto self = weak.lock()) self->initApp();
    });
    // 12.
    needReLoadAnnounceMenu = false;
    // 13. The local database.
    auto& db = DBConnect::sharedDBConnect();
    // The tables can only be created on an open database.
    db.openDB();
    db.createTables();
    // 14. Sharing platforms.
    AppServices::callAll(AppServices::shared().registerSharing, "sharing registration");
    // 15.
    gesturePwdOpen = true;
    return true;
}

void AppDelegate::configureAddresses() {
    const auto& config = AppConfig::shared();
    currentTokenKey = "inNetToken";
    hostName = hostOf(config.server);
    baseUrlStr = config.server + "/vlhb/";
    baseDownLoadPathStr = "resources/download/";
    baseImgUrlStr = baseUrlStr;
    baseUrlStrKvtImg = config.server + "/kvt/";
}

void AppDelegate::initApp() {
    // Without a window there is nothing to put the tabs in, and the session checks are not started
    // either.
    if (!window) {
        hv::Log::line("initApp: no window");
        return;
    }
    auto root = window->rootViewController();
    auto tab = Navigator::make<hv::TabBarController>(root ? Navigator::boardOf(*root, "Main") : "Main", "mainTabBar");
    if (!tab) return;
    window->setRootViewController(tab);
    tab->tabBar().setTintColor(MixUtil::colorFromHexRGB("365898"));

    auto initial = [](const char* name) { return hv::Storyboard::storyboardWithName(name)->instantiateInitialViewController(); };
    auto welcome = initial("Welcome");
    auto announcement = initial("Announcement");
    auto groupon = initial("Groupon");
    auto service = initial("Service");
    auto mine = initial("Mine");
    auto dress = [](const hv::ViewControllerPtr& vc, const char* image, const char* title) {
        // A storyboard may yield no initial controller; the tab list below puts an empty one in
        // its place.
        if (!vc) return;
        vc->tabBarItem().setImageName(image);
        if (title) vc->setTitle(title);
    };
    dress(announcement, "news2.png", "公告");
    dress(groupon, "groupon2.png", "優惠");
    dress(mine, "mine2.png", "我的");
    dress(service, "service22.png", "服務");
    dress(welcome, "home2.png", nullptr);
    if (welcome) welcome->tabBarItem().setTitle("首頁");  // the item only, not the screen's title
    std::vector<hv::ViewControllerPtr> tabs;
    // This order fixes the tab indexes: mine is number 3, which the push and logout code address
    // by index. A missing screen is replaced instead of skipped so that the others keep their
    // places.
    for (auto& vc : {welcome, announcement, groupon, mine})
        tabs.push_back(vc ? vc : std::make_shared<hv::ViewController>());
    tab->setViewControllers(tabs);

    AppServices::call(AppServices::shared().setVersionCheckDebug, "version check", false);
    // A status of 1 or more counts as online, the same test updateReachabilityStatus uses before
    // it runs pending checks.
    if (netWorkStatus >= 1) {
        runSessionChecks();
    } else {
        // Offline now: restore the session and look for a new build once the network is up.
        checksPending_ = true;
    }
    hv::Application::shared().setStatusBarStyle(hv::Application::StatusBarStyle::LightContent);
}

void AppDelegate::runSessionChecks() {
    // Cleared first, so a later reachability change does not run the checks a second time.
    checksPending_ = false;
    login();
    AppServices::call(AppServices::shared().checkNewVersion, "version check");
}

// Takes over a user the server has confirmed: the number is kept in memory for requests, the
// record is stored for later launches, and only then does the session count as logged in.
void AppDelegate::storeLoggedInUser(const hv::Json& loginUserInfo, const std::string& ownToTestDeptText) {
    ownToTestDept = ownToTestDeptText;
    User user = User::fromLoginUserInfo(loginUserInfo);
    userNo = user.userNo;
    user.store();
    logined_ = true;
}

void AppDelegate::login() {
    std::string token = hv::UserDefaults::standard().stringForKey(currentTokenKey).value_or("");
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // With no token there is no session to check. The device is still reported, without a user, if
    // the platform has already given it a token.
    if (token.empty()) {
        if (!deviceToken) return;
        ServerRequest::get("nau/welcomeService_updateUserDevice.action")
            .query("deviceToken", *deviceToken)
            .plain()
            .sendDetached([](const hv::Json&) {},
                  [](const hv::HttpError& e) { hv::Log::line("請求失敗：" + e.description); });
        return;
    }
    ServerRequest::post("au/queryUser.action")
        .withToken(true)
        .sendDetached(
            [weak](const hv::Json& answer) {
                // The request may outlive the delegate, so each answer first checks that it still
                // exists.
                auto self = weak.lock();
                if (!self) return;
                MixUtil::hideHud();
                const hv::Json* info = hv::jsonFind(answer, "loginUserInfo");
                // A server that answers without the user says the session is over.
                if (!info || !info->is_object() || hv::jsonText(*info, "userNo").empty()) {
                    self->logOutLocally();
                    // logOutLocally leaves userNo alone, so it is dropped here.
                    self->userNo.reset();
                    return;
                }
                MixUtil::showSuccess("登陸驗證成功！");
                self->storeLoggedInUser(*info, hv::jsonText(answer, "ownToTestDept"));
                // Has to follow storeLoggedInUser, which sets userNo. If the device token has not
                // arrived yet, nothing is sent.
                if (self->deviceToken && self->userNo) self->reportDeviceToken(*self->userNo, *self->deviceToken);
            },
            [weak](const hv::HttpError& error) {
                auto self = weak.lock();
                if (!self) return;
                MixUtil::hideHud();
                // The shared handler words the failure and ends the session only on the
                // server's 550; an outage, a 5xx or a portal's page keeps the stored session.
                ErrorMessage::showError(error, false, nullptr);
                // Forgets only the number in memory. This code leaves the stored token in place,
                // so a later login() can ask the server again.
                self->userNo.reset();
            });
}

// Links this device to the user on the server. Nobody waits for the result; success and failure
// are only logged.
void AppDelegate::reportDeviceToken(const std::string& userNoText, const std::string& token) {
    ServerRequest::get("nau/welcomeService_updateUserDeviceWithUserNo.action")
        .query("deviceToken", token)
        .query("userNo", userNoText)
        .withToken(true)
        .sendDetached([](const hv::Json&) { hv::Log::line("請求成功！"); },
              [](const hv::HttpError& e) { hv::Log::line("請求失敗：" + e.description); });
}

void AppDelegate::logOutLocally() {
    logined_ = false;
    User::removeStored();
    // With the token gone, the next login() takes the branch without a session.
    hv::UserDefaults::standard().removeObjectForKey(currentTokenKey);
    hv::UserDefaults::standard().synchronize();
    // Unread counts belong to the session: its badges go with it.
    hv::Application::shared().setApplicationIconBadgeNumber(0);
    // Before initApp has run the root may be some other controller; the cast then gives null and
    // there is no tab badge to clear.
    auto tab = window ? std::dynamic_pointer_cast<hv::TabBarController>(window->rootViewController()) : nullptr;
    // Index 3 is valid only with at least four tabs.
    if (tab && tab->viewControllers().size() > 3) tab->viewControllers()[3]->tabBarItem().setBadgeValue(std::nullopt);
}

void AppDelegate::reachabilityChanged() {
    if (hostReachability) updateReachabilityStatus(*hostReachability);
}

void AppDelegate::updateReachabilityStatus(hv::Reachability& monitor) {
    // A status other than these three is ignored and the last known one stays.
    int status = monitor.status();
    if (status == hv::Reachability::NotReachable || status == hv::Reachability::ReachableViaWWAN ||
        status == hv::Reachability::ReachableViaWiFi) {
        netWorkStatus = status;
    }
    // checksPending_ is raised only at the end of initApp, so the checks that start here find the
    // tab frame in place.
    if (checksPending_ && netWorkStatus >= 1) runSessionChecks();
}

std::string AppDelegate::deviceTokenText(const std::vector<std::uint8_t>& token) {
    // The platform describes bytes as "<0a1b2c3d 4e5f...>": hex in groups of four bytes.
    std::string text;
    // Room for two hex digits and the terminating zero.
    char buf[3];
    for (std::size_t i = 0; i < token.size(); ++i) {
        // A blank goes before every fifth, ninth and so on byte: 0a 1b 2c 3d 4e becomes "0a1b2c3d
        // 4e". The angle brackets are left out, and an empty token gives an empty text.
        if (i && i % 4 == 0) text += ' ';
        std::snprintf(buf, sizeof buf, "%02x", token[i]);
        text += buf;
    }
    return text;
}

void AppDelegate::didRegisterForRemoteNotifications(hv::Application&, const std::vector<std::uint8_t>& token) {
    // Only kept here; login() reads it when it runs.
    deviceToken = deviceTokenText(token);
}

void AppDelegate::didReceiveRemoteNotification(hv::Application& app, const hv::Json& userInfo,
                                               std::function<void(hv::BackgroundFetchResult)> completion) {
    // Every way out of this method goes through done, so the completion is called exactly once. It
    // runs before the method returns, which makes the capture by reference valid.
    auto done = [&] {
        if (completion) completion(hv::BackgroundFetchResult::NewData);
    };
    if (userInfo.is_null() || (userInfo.is_object() && userInfo.empty())) return done();
    long long badge = 0;
    // A message without "aps" or without a badge counts as 0.
    if (auto* aps = hv::jsonFind(userInfo, "aps")) badge = hv::jsonInt(*aps, "badge", 0);
    auto tab = window ? std::dynamic_pointer_cast<hv::TabBarController>(window->rootViewController()) : nullptr;
    // Before the tab frame exists the message changes nothing and posts nothing.
    if (!tab || tab->viewControllers().size() <= 3) return done();
    auto& item = tab->viewControllers()[3]->tabBarItem();
    // A count of 1 or more replaces the badge. Without one an existing badge stays, so "3" remains
    // "3", and a tab with no badge gets "!".
    if (badge >= 1) item.setBadgeValue(std::to_string(badge));
    else if (!item.badgeValue()) item.setBadgeValue(std::string("!"));
    // Posted even when the count is 0, and before the tab is switched.
    hv::NotificationCenter::defaultCenter().post("autoMsgNotiKey", this, hv::Json{{"unReadedMsgNum", badge}});
    tab->setSelectedIndex(3);
    done();
}

void AppDelegate::didReceiveLocalNotification(hv::Application&, const hv::LocalNotification& notification) {
    // Only a notification whose action is "更新" leads to the upgrade; others are ignored.
    if (notification.alertAction != "更新") return;
    hv::Json note = {{"alertBody", notification.alertBody}, {"alertAction", notification.alertAction}};
    AppServices::call(AppServices::shared().upgradeAppWithNotification, "version upgrade", note);
}

void AppDelegate::didEnterBackground(hv::Application&) {
    auto& services = AppServices::shared();
    // Both hooks are optional. Without the first there is nothing to pause, and without the
    // counter there is no way to tell when the downloads have settled, so the method does not
    // wait.
    if (!services.pauseAllDownloads) return;
    services.pauseAllDownloads();
    if (!services.currentDownloadTaskNum) return;
    // Waits for the paused downloads to settle, turning the main loop, but never
    // longer than the bound: going to the background must not hang the app.
    hv::RunLoop::main().runUntil([&] { return services.currentDownloadTaskNum() == 0; },
                                 hv::Seconds(backgroundWaitSeconds));
}

void AppDelegate::willTerminate(hv::Application&) { DBConnect::sharedDBConnect().closeDB(); }

void AppDelegate::showGestureLockViewController(int type, std::shared_ptr<GestureLockResultDelegate> lockDelegate) {
    auto& make = AppServices::shared().makeLockViewController;
    // Without a registered factory the request is only noted as skipped, and lockDelegate hears
    // nothing.
    if (!make) return AppServices::skipped("gesture lock");
    auto vc = make(type, std::move(lockDelegate));
    // lockVc is set only after these checks, so it refers to a screen that is actually presented.
    if (!vc || !window || !window->rootViewController()) return;
    lockVc = vc;
    vc->setModalTransitionStyle(hv::ModalTransitionStyle::CoverVertical);
    window->rootViewController()->presentViewController(vc, true);
}
