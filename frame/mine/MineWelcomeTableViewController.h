/*
 * Declares a table screen that acts as its own collection view data source and delegate,
 * navigation delegate and login delegate, so one object holds the state that all these callbacks
 * share. The table has a fixed shape of five sections, while the two strips are served through one
 * set of collection callbacks. Unread counts have their own path, with a query, an arrival handler
 * taking the JSON answer and a method to forget them. The entry code of a gated choice is read
 * back from the LoginGate member and not from a separate field here.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewController.h"

namespace hv {
// Forward declarations are enough because this header names these types only behind shared_ptr or
// as a reference parameter. Code that calls their methods has to include their full headers.
class Button;
class ImageView;
class Label;
struct Notification;
}  // namespace hv

// The Mine tab's root: the user's photo, number and name (or a login prompt), the
// order and draw strips, the message centre with its unread count, favourites, leave
// messages, settings, and logout. Entries that need a login open the login screen and
// continue to the chosen entry once the user is in.
class MineWelcomeTableViewController : public hv::TableViewController,
                                       public hv::CollectionViewDataSource,
                                       public hv::CollectionViewDelegate,
                                       public hv::NavigationControllerDelegate,
                                       public LoginViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "mineWelcome";
    // These are plain character pointers, so two of them compared with == compare addresses.
    // Comparing one with a std::string, such as the identifier given to
    // shouldPerformSegueWithIdentifier, compares the text.
    static constexpr const char* kFavorSegue = "favorSegue";
    static constexpr const char* kMessageSegue = "messageSegue";
    static constexpr const char* kUserInfoSegue = "userInfoSegue";
    static constexpr const char* kSettingSegue = "settingSegue";
    static constexpr const char* kMsgNotification = "autoMsgNotiKey";
    // The leave-messages row's own entry code.
    static constexpr const char* kLeaveMsgEntry = "LM";

    MineWelcomeTableViewController();
    ~MineWelcomeTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ---- operations ----
    std::shared_ptr<hv::ViewController> loginViewCon();
    void initLoginStatus();
    void queryNewMsgNumber();
    void receiveMsg(const hv::Notification& notification);
    void loginOut();
    void backAndSkip(LoginViewController& login) override;
    void photoTapped();
    void headerImgViewTap();
    void loginClick();
    void userLabelClick();
    void myVcardClick();
    bool shouldPerformSegueWithIdentifier(const std::string& identifier, const std::any& sender) override;

    // ---- table ----
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 5; }
    // With one row in each section, the section number alone identifies an entry and runs from 0
    // to 4. Adding or moving an entry changes the count above and the meaning of the section in
    // every callback that receives one.
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;

    // ---- strips ----
    std::size_t numberOfItemsInSection(hv::CollectionView& collectionView, std::size_t) override;
    // Both strips arrive here, so the collectionView argument is what tells cv_ from cv2_; the
    // path alone is ambiguous between them.
    hv::CollectionViewCellPtr cellForItemAtIndexPath(hv::CollectionView& collectionView, hv::IndexPath path) override;
    void didSelectItemAtIndexPath(hv::CollectionView& collectionView, hv::IndexPath path) override;

    // ---- navigation bar ----
    void willShowViewController(hv::NavigationController& nav, hv::ViewController& vc, bool animated) override;

    // ---- views and state (read by tests) ----
    const std::shared_ptr<hv::CollectionView>& cv() const { return cv_; }
    // Like the other view accessors, this returns a reference to the member pointer. Copy the
    // shared_ptr to keep the view beyond the life of this screen.
    const std::shared_ptr<hv::CollectionView>& cv2() const { return cv2_; }
    const std::shared_ptr<hv::Label>& msgCountLabel() const { return msgCountLabel_; }
    const hv::TableViewCellPtr& loginOutCell() const { return loginOutCell_; }
    const std::shared_ptr<hv::Button>& loginOutBtn() const { return loginOutBtn_; }
    const std::shared_ptr<hv::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<hv::Button>& myVcard() const { return myVcard_; }
    const std::shared_ptr<hv::Button>& loginBtn() const { return loginBtn_; }
    const std::shared_ptr<hv::Button>& userLabel() const { return userLabel_; }
    const std::shared_ptr<hv::Label>& msgLabel() const { return msgLabel_; }
    const std::shared_ptr<hv::ImageView>& headerImageView() const { return headerImageView_; }
    const std::string& entryPoint() const { return loginGate_.entry(); }
    bool isViewShow() const { return isViewShow_; }
    const std::string& photoPlace() const { return photoPlace_; }
    const std::string& headImageUrl() const { return headImageUrl_; }
    // Height of the coloured header for the current screen.
    static double headerHeight();

private:
    void unreadCountsArrived(const hv::Json& answer);
    // Logs out on the phone whatever the server answered.
    static void endSession();
    void forgetUnreadCounts();
    // Only declared here, which suffices for the pointer and reference uses below. The lookup
    // returns a bare pointer, so its length comes back through the count parameter and callers
    // must stay below it.
    struct Tile;
    // The order strip's tiles, or the draw strip's.
    static const Tile* tiles(bool drawStrip, std::size_t& count);
    hv::ViewPtr buildHeader();
    void openTile(const Tile& tile);
    void openLeaveMessages();
    void gateWithLogin(const std::string& entry);
    // A call with only an identifier passes an empty title and an empty JSON object, not a JSON
    // null, so values can be read as an object either way.
    void pushNew(const std::string& identifier, const std::string& title = {},
                 const hv::Json& values = hv::Json::object());
    void setBarBackgroundAlpha(double alpha, bool translucent);
    double buttonTop() const;

    // None of these pointers has an initialiser here, so each is null until it is assigned, and
    // the accessors hand that null on unchanged.
    std::shared_ptr<hv::CollectionView> cv_, cv2_;
    std::shared_ptr<hv::Label> msgCountLabel_, msgLabel_;
    hv::TableViewCellPtr loginOutCell_;
    std::shared_ptr<hv::Button> loginOutBtn_, myVcard_, loginBtn_, userLabel_;
    std::shared_ptr<hv::ImageView> headImageView_, headerImageView_;
    hv::ViewPtr header_;
    std::shared_ptr<hv::ViewController> myOrderCon_, myTreasureCon_;
    LoginGate loginGate_;
    bool isViewShow_ = false;
    // Only photoPlace_ starts with a value; the other three start empty. An empty string therefore
    // marks a missing number, name or picture address, whereas photoPlace() has a file name from
    // the start.
    std::string userNo_, userName_, headImageUrl_, photoPlace_ = "man.png";
};
