/*
 * Builds the settings table out of ready-made cells and answers taps on them by row index. The
 * loading of the view creates the cells once; each appearance then refreshes the sizes, texts and
 * switches from the app's current state. The two switches go through the shared app delegate, and
 * the gesture lock reports back later through the delegate methods, which alone settle a change
 * that needed the lock screen. Cache clearing works at once, while sharing and the version check
 * finish in callbacks. Cells are owned by the page, and labels and switches are held weakly, so
 * they are locked before use.
 */
#include "frame/settings/PreferenceTableViewController.h"

#include <cmath>
#include <filesystem>

#include "frame/settings/AppVersionAgent.h"
#include "core/AppConfig.h"
#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockRule.h"
#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/NetworkCheck.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpError.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"

namespace {

// The values are table positions: they must follow the order in which viewDidLoad creates the
// cells, since a tap is matched by index alone. A row inserted in one place and not in the other
// would shift the actions, so that a tap on row 3, say, would no longer clear the cache.
enum Row { NoImage, GestureLock, NoImageNote, ClearCache, Recommend, Version, About, RowCount };

constexpr double kMegabyte = 1048576;
constexpr const char* kShareText = "嵐舟之家，鳳陵澄岳員工的專屬App，快下載使用吧！";
// Needs a link right after it; willShareTo appends one.
constexpr const char* kShareTextWithLink = "嵐舟之家，鳳陵澄岳員工的專屬App，點擊網址進入下載頁面！";

std::string cacheText(double megabytes) { return MixUtil::megabytesText(megabytes) + " M"; }

}  // namespace

PreferenceTableViewController::PreferenceTableViewController()
    : hv::TableViewController(hv::TableView::Style::Grouped) {}

std::string PreferenceTableViewController::downloadPage(const std::string& scheme) {
    return AppConfig::shared().appWebAddress(scheme, "/vlhb/appDownload.jsp");
}

// The image part is cut to whole megabytes, the rest keeps its fraction. With 3670016 bytes of
// images (3.5 MB) inside a Caches folder of 10 MB, the result is 3 + (10 - 3.5) = 9.5.
double PreferenceTableViewController::cacheMegabytes() {
    namespace fs = std::filesystem;
    auto& loader = hv::ImageLoader::shared();
    double images = std::floor(static_cast<double>(loader.diskSize()) / kMegabyte);
    std::string caches = MixUtil::getCacheDirectory();
    double rest = MixUtil::folderSizeAtPath(caches);
    // The image cache lives inside the Caches folder: counted once, by its own term.
    std::string imageFolder = loader.cacheFolder().string();
    if (hv::Folders::isInside(caches, imageFolder)) rest -= MixUtil::folderSizeAtPath(imageFolder);
    // The folders are measured one after the other, so files changing in between could make the
    // difference negative; it then counts as zero.
    return images + std::max(rest, 0.0);
}

void PreferenceTableViewController::viewDidLoad() {
    setTitle("設置");
    // wifiSwitchChanged uses this pointer without a check. That holds because the switch that
    // calls it is created further down.
    userDefaults = &hv::UserDefaults::standard();

    // Appends the new cell to the table, so the order of the calls below is the order of the rows.
    // The vector keeps the cell alive, and with it the labels that the page's weak outlets point
    // to.
    auto cell = [this](const std::string& text, hv::TableViewCell::Style style = hv::TableViewCell::Style::Default) {
        auto c = std::make_shared<hv::TableViewCell>(style);
        c->textLabel()->setText(text);
        cells_.push_back(c);
        return c;
    };
    // The switch is owned by its cell as the accessory view; the returned pointer ends up in a
    // weak outlet. Row selection is turned off because the switch itself is the control.
    auto switchCell = [&](const std::string& text, const std::string& id, void (PreferenceTableViewController::*action)(hv::Switch&)) {
        auto c = cell(text);
        c->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        auto sw = std::make_shared<hv::Switch>();
        sw->setAccessibilityIdentifier(id);
        sw->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this, action](hv::Control& control) {
            (this->*action)(static_cast<hv::Switch&>(control));
        }));
        c->setAccessoryView(sw);
        return sw;
    };
    wifiSwitch = switchCell("無圖模式", "wifiSwitch", &PreferenceTableViewController::wifiSwitchChanged);
    gesturePwdSwitch = switchCell("手勢密碼", "gesturePwdSwitch", &PreferenceTableViewController::GesturePwdSwitch);
    auto note = cell("無圖模式下僅在Wi-Fi網絡時加載圖片");
    note->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    note->setUserInteractionEnabled(false);  // a note to read, nothing to tap
    auto cache = cell("清除緩存", hv::TableViewCell::Style::Value1);
    cache->detailTextLabel()->setAccessibilityIdentifier("cacheLabel");
    cacheLabel = cache->detailTextLabel();
    cell("推薦給好友")->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    auto version = cell("檢查新版本", hv::TableViewCell::Style::Value1);
    version->detailTextLabel()->setAccessibilityIdentifier("versionlabel");
    versionlabel = version->detailTextLabel();
    cell("關於我們")->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);

    if (auto sw = gesturePwdSwitch.lock()) sw->setOn(GestureLockRule::guards(), true);
}

void PreferenceTableViewController::viewWillAppear(bool) {
    if (auto* tab = tabBarController()) tab->tabBar().setHidden(true);
    if (auto label = cacheLabel.lock()) label->setText(cacheText(cacheMegabytes()));
    if (auto label = versionlabel.lock()) label->setText(hv::format("當前版本V%@", AppDelegate::shortVersion()));
    if (auto sw = wifiSwitch.lock()) sw->setOn(AppDelegate::shared().isNoImage());
    // Back from the lock without a result (or from the login it led to): the switch
    // shows whether the lock really guards the protected screens.
    if (auto sw = gesturePwdSwitch.lock()) sw->setOn(GestureLockRule::guards(), true);
}

// Counts the cells really built, so the table is empty until viewDidLoad has run.
std::size_t PreferenceTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) { return cells_.size(); }

hv::TableViewCellPtr PreferenceTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.row < cells_.size() ? cells_[path.row] : nullptr;
}

void PreferenceTableViewController::wifiSwitchChanged(hv::Switch& sender) {
    auto& app = AppDelegate::shared();
    // Set before saving, because the stored value is read back through isNoImage().
    app.noImage = sender.isOn();
    userDefaults->setBool(kImageFlagKey, app.isNoImage());
    userDefaults->synchronize();
}

// Without a login the switch goes back to off and the login opens. Otherwise mode 1 of the lock
// screen leads to createSuccess, and mode 0 to lockSuccess or lockFailure. Until one of these
// arrives the app's flag keeps its old value, so leaving the lock screen halfway changes nothing,
// and viewWillAppear puts the switch right again.
void PreferenceTableViewController::GesturePwdSwitch(hv::Switch& sender) {
    auto& app = AppDelegate::shared();
    if (!app.isLogined()) {
        pushLogin();
        sender.setOn(false, true);
        return;
    }
    auto self = hv::sharedFrom(this);
    if (sender.isOn()) {
        app.showGestureLockViewController(1, self);
        return;
    }
    // Turning the lock off takes the stored pattern; with none stored there is nothing
    // to draw (nor tries to count down): it is simply off.
    if (!GestureLockPassword::loadLockPassword()) {
        app.gesturePwdOpen = false;
        return;
    }
    app.showGestureLockViewController(0, self);
}

void PreferenceTableViewController::createSuccess() {
    if (auto sw = gesturePwdSwitch.lock()) sw->setOn(true, true);
    AppDelegate::shared().gesturePwdOpen = true;
}

// Here success means that the pattern was confirmed in order to turn the lock off, hence the
// switch and the flag go to off.
void PreferenceTableViewController::lockSuccess() {
    if (auto sw = gesturePwdSwitch.lock()) sw->setOn(false, true);
    AppDelegate::shared().gesturePwdOpen = false;
}

// The flag stays as it was: failing to draw the pattern must not turn the lock off.
void PreferenceTableViewController::lockFailure() { pushLogin(); }

void PreferenceTableViewController::pushLogin() {
    // A fresh login screen each time; it pops itself after the login.
    loginGate_.renew();
    loginGate_.open(*this, {});
}

// Rows 0 to 2 have no action here; the first two work through their switches. The version row
// passes its path on, since that cell is blocked during the check.
void PreferenceTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    switch (path.row) {
        case ClearCache: clearCache(); break;
        case Recommend: recommend(); break;
        case Version: checkVersion(path); break;
        case About: performSegueWithIdentifier(kAboutSegue); break;
        default: break;
    }
    table.deselectRowAtIndexPath(path, false);
}

void PreferenceTableViewController::clearCache() {
    std::string caches = MixUtil::getCacheDirectory();
    MixUtil::removeDirFile(caches);
    hv::ImageLoader::shared().clearDisk();
    // Measured again after both removals, so files still left in the folder show up in the figure.
    if (auto label = cacheLabel.lock()) label->setText(cacheText(MixUtil::folderSizeAtPath(caches)));
}

void PreferenceTableViewController::recommend() {
    auto& menu = hv::ShareMenu::shared();
    std::string page = downloadPage("https");
    auto& targets = menu.defaultData().targets;
    targets[hv::ShareMenu::kWechatSession] = {"嵐舟之家分享", page};
    targets[hv::ShareMenu::kWechatTimeline] = {kShareText, page};
    // Only the link is replaced; the other fields of this target stay as they are.
    targets[hv::ShareMenu::kRenren].url = page;
    std::weak_ptr<hv::ShareMenuDelegate> delegate = std::dynamic_pointer_cast<hv::ShareMenuDelegate>(shared_from_this());
    bool shown = menu.presentSnsIconSheet(
        view(), AppConfig::shared().shareKitKey.value_or(""), kShareText, "vhharbor",
        {hv::ShareMenu::kSms, hv::ShareMenu::kSina, hv::ShareMenu::kWechatSession, hv::ShareMenu::kWechatTimeline,
         hv::ShareMenu::kRenren},
        delegate);
    // A false result means that no sheet came up, so the user gets a notice instead of a tap
    // without effect.
    if (!shown) {
        HV_LOG("share menu unavailable");
        hv::Log::notice("分享功能尚未設定，暫不能分享");
    }
}

// For these two targets the link travels inside the text, here with the http scheme. Data for the
// other targets passes unchanged, with the https page set in recommend.
void PreferenceTableViewController::willShareTo(const std::string& target, hv::ShareData& data) {
    if (target == hv::ShareMenu::kSms || target == hv::ShareMenu::kSina)
        data.text = std::string(kShareTextWithLink) + downloadPage("http");
}

// Any other result code ends without a message.
void PreferenceTableViewController::didFinishShare(const hv::ShareResponse& response) {
    if (response.code == hv::ShareResponse::kSuccessCode) MixUtil::showSuccess("已分享!");
}

// Asks the server for its newest build and compares it with the build number taken at the tap.
// With build 120, an answer of 121 brings the alert, while 120 or 0 brings the message that the
// app is up to date.
void PreferenceTableViewController::checkVersion(hv::IndexPath path) {
    auto cell = path.row < cells_.size() ? cells_[path.row] : nullptr;
    // Weak, so that a pending request does not keep the cell alive.
    std::weak_ptr<hv::TableViewCell> versionCell = cell;
    // Shared by the answer and the failure: both must release the row and stop the spinner, or the
    // row would stay dead to taps.
    auto ended = [this, versionCell] {
        if (auto c = versionCell.lock()) c->setUserInteractionEnabled(true);
        if (indicatorview) indicatorview->stopAnimating();
    };
    std::string build = AppDelegate::buildVersion();
    auto reply = AppVersionAgent::versionRequest()
                     .needsNetwork(NetworkCheck::kMessageExclaimed)
                     .send(this,
                           [this, ended, build](const hv::Json& answer) {
                               ended();
                               auto info = AppVersionAgent::versionInfoFrom(answer);
                               if (AppVersionAgent::isNewer(build, info.appVersionCode))
                                   AppVersionAgent::showUpgradeAlert(info, std::weak_ptr<hv::AlertViewDelegate>(hv::sharedFrom(this)));
                               else
                                   MixUtil::showSuccess("當前已是最新版本！");
                           })
                     .orElse([ended](const hv::HttpError&) {
                         ended();
                         MixUtil::showError("獲取版本號失敗！");
                     });
    // The row is blocked only for a request that went out, as its outcome is what releases the
    // row.
    if (!reply.sent()) return;
    // The answer comes on a later turn: the row waits with a spinner meanwhile.
    auto label = versionlabel.lock();
    // Created at the first check and reused later. The shift of 12 belongs inside this branch:
    // repeated at each check, it would move the spinner further down every time.
    if (!indicatorview) {
        indicatorview = std::make_shared<hv::ActivityIndicator>(hv::ActivityIndicator::Style::Gray);
        auto frame = indicatorview->frame();
        frame.origin.y += 12;
        indicatorview->setFrame(frame);
        if (label) label->addSubview(indicatorview);
    }
    indicatorview->startAnimating();
    if (cell) cell->setUserInteractionEnabled(false);
}

// Reached from the alert that checkVersion shows with this page as delegate. Any index but 0 does
// nothing here.
void PreferenceTableViewController::clickedButtonAtIndex(hv::AlertView&, int buttonIndex) {
    if (buttonIndex == 0) AppVersionAgent::sharedAgent()->openUpdateUrl();
}
