#pragma once
#include <memory>
#include <string>
#include <vector>

#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "core/records/User.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class Button;
class ImageView;
class Label;
class TableViewCell;
}  // namespace hv

// The learning module's own page ("我"): the learner's head image, name and number,
// the size of the reading states kept, the app's version, and rows to the favourites,
// the learner profile, the rankings, the downloads and the study records. Favourites,
// profile and records need a login; a button logs out of the learning site.
class LearnerMeViewController : public hv::TableViewController, public LoginViewControllerDelegate {
public:
    static constexpr const char* kIdentifier = "cloudUserInfo";
    static constexpr const char* kUserInfoPath = "mobilejuri/queryUserInfo.htmx";
    static constexpr const char* kLogoutPath = "mobilejuri/kvtLogoutSingle.htmx";
    // The rows' ways on, each refused without a login with its message.
    static constexpr const char* kFavoriteSegue = "myFavoriteSegue";
    static constexpr const char* kUserInfoSegue = "userInfoSegue";
    static constexpr const char* kStudyRecordSegue = "studyRecord";

    LearnerMeViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Whether a row's way on may be taken now (a message tells why not).
    bool shouldPerformSegueWithIdentifier(const std::string& identifier, const std::any& sender) override;
    // Fills the header for a logged-in learner (asked of the server) or for nobody.
    void setUpPageDisPlay(bool loggedIn);
    void loginOutClick();
    void loginSuccess();
    void backAndSkip(LoginViewController& login) override;
    // The size in megabytes of the reading states kept under Documents ("0.00 M").
    static std::string cacheText();

    std::shared_ptr<hv::ImageView> userImageView;
    std::shared_ptr<hv::Label> userNameLabel, userNoLabel, cacheLabel, versionLabel;
    std::shared_ptr<hv::Button> loginBtn;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return sections_.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void userArrived(const hv::Json& answer);
    void loggedOut(const hv::Json& answer);
    std::shared_ptr<hv::TableViewCell> linkRow(const std::string& title);

    std::vector<std::vector<std::shared_ptr<hv::TableViewCell>>> sections_;
    std::shared_ptr<hv::TableViewCell> headCell_, favoriteCell_, profileCell_, rankCell_, downloadCell_, recordCell_;
    std::shared_ptr<hv::ViewController> downloads_;  // made on first use, kept
    std::shared_ptr<User> userInfo_;  // shared with the profile page, which may change the head image
    bool loginFlag_ = false;
    LoginGate loginGate_;
};
