#pragma once
#include <memory>
#include <vector>

#include "account/lock/GestureLockResultDelegate.h"
#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "platform/services/ShareMenu.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class ActivityIndicator;
class Label;
class Switch;
class TableViewCell;
class UserDefaults;
}  // namespace hv

// The settings page: the no-image switch, the gesture-lock switch, the cache size and
// its clearing (row 3), recommending the app (row 4), the check for a newer build
// (row 5) and the About page (row 6). Rows act by their index alone.
class PreferenceTableViewController : public hv::TableViewController,
                                      public hv::ShareMenuDelegate,
                                      public hv::AlertViewDelegate,
                                      public GestureLockResultDelegate,
                                      public LoginViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "PreferenceTableViewController";
    static constexpr const char* kAboutSegue = "aboutSegue";
    static constexpr const char* kImageFlagKey = "imageFlag";

    PreferenceTableViewController();

    // Outlets.
    std::weak_ptr<hv::Label> cacheLabel;
    std::weak_ptr<hv::Switch> wifiSwitch;
    std::weak_ptr<hv::Switch> gesturePwdSwitch;
    std::weak_ptr<hv::Label> versionlabel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions of the two switches.
    void wifiSwitchChanged(hv::Switch& sender);
    void GesturePwdSwitch(hv::Switch& sender);

    // The cache size as shown: the image cache cut to whole megabytes plus the rest
    // of the Caches folder, in megabytes.
    static double cacheMegabytes();

    // Table.
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    // GestureLockResultDelegate.
    void lockSuccess() override;
    void lockFailure() override;
    void updateLockPswd() override {}
    void forgetLockPswd() override {}
    void createSuccess() override;

    // Share menu.
    void willShareTo(const std::string& target, hv::ShareData& data) override;
    void didFinishShare(const hv::ShareResponse& response) override;

    // The login it opens pops itself afterwards (the delegate's default).

    // Version alert: the first button installs.
    void clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) override;

private:
    void clearCache();
    void recommend();
    void checkVersion(hv::IndexPath path);
    void pushLogin();
    // Whether the lock guards the protected screens now (switched on, with a pattern).
    static std::string downloadPage(const std::string& scheme);

    hv::UserDefaults* userDefaults = nullptr;
    std::shared_ptr<hv::ActivityIndicator> indicatorview;
    std::vector<hv::TableViewCellPtr> cells_;
    LoginGate loginGate_;
};
