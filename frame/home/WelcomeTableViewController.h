#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/home/UnionTickerDelegate.h"
#include "core/records/HtmlDoc.h"
#include "account/lock/GestureLockResultDelegate.h"
#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "ui/carousel/CarouselView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class PopMenu;
class RefreshHeader;
}  // namespace hv

class UnionTickerView;
class UnreadDotButton;
class ServiceCategoryStrip;
struct HomeEntry;

// The home tab: the advert carousel, the eight service categories with their
// pop-up menus, the union-column ticker and the latest news. Every feature of the
// app opens from here by its entry code, behind the login, department-release,
// married-user, payslip-agreement and gesture-lock gates; a login started for a
// code resumes it.
class WelcomeTableViewController : public hv::TableViewController,
                                   public LoginViewControllerDelegate,
                                   public GestureLockResultDelegate,
                                   public UnionTickerDelegate,
                                   public CarouselViewDelegate,
                                   public hv::CollectionViewDataSource,
                                   public hv::CollectionViewDelegate,
                                   public hv::NavigationControllerDelegate,
                                   public hv::AlertViewDelegate {
public:
    static constexpr double kBadgeDelay = 3.0;
    static constexpr std::size_t kNewsRows = 10;
    static constexpr const char* kPlaceholderId = "-99999";

    WelcomeTableViewController();
    ~WelcomeTableViewController() override;

    // ---- the page (home lists, carousel, badge) ----
    void refreshData();
    void queryUserInfo();
    void queryNewMsg();
    void receiveMsg(const hv::Notification& note);
    void jumpToAnnouce();
    void openHtmlDoc(const HtmlDoc& doc);

    // ---- entry codes ----
    // The pop-up menu's choice: `ownToTestDept` is the value read when the menu opened.
    void openEntryCode(const std::string& code, int ownToTestDept);
    void msgButtonClicked();
    void spreadDeptAlertView();
    // The category menu: index of the category and its heading.
    std::shared_ptr<hv::PopMenu> popViewWithIndex(std::size_t index, const std::string& topLabelText);

    // LoginViewControllerDelegate
    void backAndSkip(LoginViewController& login) override;
    // GestureLockResultDelegate
    void lockSuccess() override;
    void lockFailure() override;
    void updateLockPswd() override;
    void forgetLockPswd() override;
    void createSuccess() override;
    // UnionTickerDelegate
    void gongHuiCellClicked(const HtmlDoc& doc) override;
    // CarouselViewDelegate
    void foucusImageFrameDidSelectItem(CarouselView& frame, const CarouselItem& item) override;

    // Table
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 77.0; }
    // Collection (the category strip)
    std::size_t numberOfItemsInSection(hv::CollectionView&, std::size_t section) override;
    hv::CollectionViewCellPtr cellForItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) override;
    std::optional<hv::EdgeInsets> insetForSectionAtIndex(hv::CollectionView&, std::size_t) override;
    void didSelectItemAtIndexPath(hv::CollectionView&, hv::IndexPath path) override;
    // Scrolling of the table and of the strip
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;
    // Navigation bar look per shown screen
    void willShowViewController(hv::NavigationController& nav, hv::ViewController& vc, bool animated) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ---- state others read (and tests) ----
    const std::string& entryPoint() const { return loginGate_.entry(); }
    bool isTrueLogin() const { return isTrueLogin_; }
    bool salaryOrReport() const { return salaryOrReport_; }
    bool hasCheckElectPay() const { return hasCheckElectPay_; }
    bool hasGo() const { return hasGo_; }
    // The "查看更多" hint shown once the strip was pulled past its end.
    const std::shared_ptr<hv::View>& stripHint() const { return stripHint_; }
    bool isViewShow() const { return isViewShow_; }
    double barBackgroundAlpha() const { return barBackgroundAlpha_; }
    const std::vector<HtmlDoc>& newestArray() const { return newestArray_; }
    const std::vector<HtmlDoc>& ghscArray() const { return ghscArray_; }
    const std::optional<HtmlDoc>& currentHtmlDoc() const { return currentHtmlDoc_; }
    const std::shared_ptr<CarouselView>& imageFrame() const { return imageFrame_; }
    const std::shared_ptr<ServiceCategoryStrip>& collectionVSC() const { return collectionVSC_; }
    const std::shared_ptr<UnionTickerView>& gongHuiView() const { return gongHuiView_; }
    const std::shared_ptr<UnreadDotButton>& msgBtn() const { return msgBtn_; }
    // Turns an advert's tap target into the carousel entry's kind and id.
    static CarouselItem carouselItemForAdvert(const hv::Json& advert);

private:
    void newsArrived(const hv::Json& answer);
    void advertsArrived(const hv::Json& answer);
    void endRefreshing();
    void buildHeader();
    // Pushes the login screen for `code` (remembered for the resume).
    void pushLogin(const std::string& code);
    // The feature screen of an entry, made on first use and kept (the payslip is made
    // anew every time). Null when its subsystem has not registered it.
    hv::ViewControllerPtr screenFor(const HomeEntry& entry);
    // Pushes a screen; false (with the tab bar back) when there is none.
    bool pushScreen(const hv::ViewControllerPtr& vc, bool showBar);
    void pushPayslip();
    void pushNeedToKnow();
    void pushSalaryReport(bool showBar);
    void presentLock(int mode);
    // Runs the payslip or salary-report road once logged in.
    void payslipRoad(bool agreed, bool fromResume);
    void salaryReportRoad(bool fromResume);
    // Shows the tab bar again and stops hiding it for pushed screens.
    void restoreTabBar();
    void hideTabBarForPush();
    void stripEndHint(hv::ScrollView& strip);

    bool isTrueLogin_ = true;
    bool salaryOrReport_ = true;
    bool hasCheckElectPay_ = false;
    bool isViewShow_ = false;
    bool hasMore_ = true;
    bool hasGo_ = false;
    double barBackgroundAlpha_ = 1.0;

    std::vector<HtmlDoc> newestArray_;
    std::vector<HtmlDoc> ghscArray_;
    std::optional<HtmlDoc> currentHtmlDoc_;
    std::shared_ptr<CarouselView> imageFrame_;
    std::shared_ptr<ServiceCategoryStrip> collectionVSC_;
    std::shared_ptr<UnionTickerView> gongHuiView_;
    std::shared_ptr<UnreadDotButton> msgBtn_;
    std::shared_ptr<hv::View> stripHint_;
    LoginGate loginGate_;
    std::map<std::string, hv::ViewControllerPtr> screens_;  // by storyboard/identifier
    hv::ViewControllerPtr salaryDetail_;
    hv::ViewControllerPtr serviceViewController_;
    hv::ViewControllerPtr announceDetails_;
    hv::ObserverToken msgObserver_ = 0;
};
