/*
 * Shows two grids of tiles side by side in a pager and takes the person from a tapped tile to its
 * screen, by way of a login or the gesture lock where one is needed. Static section tables feed
 * both the drawing and the tap handling, so a section and item index must mean the same tile in
 * each. When a login interrupts a tap, an entry code is left with loginGate_, and backAndSkip
 * reads it to carry on from there. The payslip has a path of its own, steered by isLockInvalid_,
 * which a failed lock sets and a newly made pattern clears.
 */
#include "frame/service/ServiceWelcomeViewController.h"

#include <cmath>

#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "frame/home/HomeEntry.h"
#include "account/lock/GestureLockRule.h"
#include "core/records/User.h"
#include "ui/menus/ServiceTileCell.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace {

constexpr const char* kService = "Service";
constexpr const char* kDirect = HomeEntry::kDirectStoryboard;
// The same identifier has to be used when the nib is registered and when a cell is dequeued.
constexpr const char* kCellId = "subMenuCollectionCell";
// After a failed or forgotten lock: log in again, then create a new pattern.
constexpr const char* kRenewLock = "F";
// The payslip asked for while logged out: after the login, the lock as the tile shows it.
constexpr const char* kPayslipAfterLogin = "P";

// Kept outside the table because lockSuccess opens it without a tap. Its code is empty: after a
// login the payslip resumes through kPayslipAfterLogin, not through tileForCode.
const ServiceWelcomeViewController::Tile kPayslip{"薪資津貼", "link_pay", kService, "SalaryDetails", ""};
const ServiceWelcomeViewController::Tile kQuestionnaire{"調查問卷", "link_quest", kService, "questionnaireLVC", ""};

}  // namespace

const std::vector<ServiceWelcomeViewController::Section>& ServiceWelcomeViewController::lookUpSections() {
    // Built on the first call and kept until the program ends, so references to these tiles and
    // the pointers tileForCode hands out stay valid.
    static const std::vector<Section> sections{
        {"考勤加班",
         {{"考勤班別", "link_work", kDirect, "AttendenceNewViewController", "A"},
          {"加班信息", "link_work_over", kService, "Overtime", "O"},
          {"出勤統計", "link_statistic", kService, "statistic", "T"},
          {"請假假別", "link_holiday", kService, "Holiday", "H"}}},
        {"薪資保險", {kPayslip, {"五險一金", "link_social", kService, "Insurance", "K"}}},
        {"生活消費",
         {{"快遞信息", "link_delivery", kService, "express", "X"},
          {"餐卡消費", "link_food", kDirect, "CardNewViewController", "B"},
          {"住宿信息", "link_hotel", kService, "Room", "R"}}},
        {"其他",
         {{"教育訓練", "link_edu", kService, "Education", "L"},
          {"獎懲信息", "link_award", kService, "Rewards", "W"},
          {"路況信息", "link_road", kService, "Road", "RC"},
          {"健康體檢", "link_health1", kService, "workerHealthTVC", "WH"}}},
    };
    return sections;
}

const std::vector<ServiceWelcomeViewController::Section>& ServiceWelcomeViewController::handlingSections() {
    // The last tile of the first section must stay last there: numberOfItemsInSection hides it by
    // shortening the count, which leaves the indexes of the other tiles as they are.
    static const std::vector<Section> sections{
        {"服務辦理",
         {{"請假申請", "qingjia", kService, "allHandle", "LE"},
          {"刷卡異常", "yichang", kService, "cardExceptTableViewCon", "SK"},
          {"個人信息", "geren", kService, "personalEdit", "PE"},
          {"銀行卡變更", "yinhangka", kService, "bankCardTV", "BA"},
          {"禮金申請", "lijin", kService, "GiftsApplyTV", "GA"},
          {"證明開立", "zhengming", kService, "certificateApplyTVC", "CA"},
          {"三期女工", "sanqi", kService, "specialWomenTVC", "SW"}}},
        {"投訴建議", {kQuestionnaire, {"投票", "link_votes1", kService, "votesListVC", "VL"}}},
    };
    return sections;
}

// Searches the look-ups first, then the applications, and returns the first match. Codes must
// therefore be unique across both tables, and must also differ from kRenewLock and
// kPayslipAfterLogin, which backAndSkip tests before it asks here.
const ServiceWelcomeViewController::Tile* ServiceWelcomeViewController::tileForCode(const std::string& code) {
    // The payslip and the questionnaire carry empty codes, so without this test an empty entry
    // would match the payslip.
    if (code.empty()) return nullptr;
    for (const auto* sections : {&lookUpSections(), &handlingSections()})
        for (const auto& section : *sections)
            for (const auto& tile : section.tiles)
                if (code == tile.code) return &tile;
    return nullptr;
}

ServiceWelcomeViewController::ServiceWelcomeViewController() { setTitle("服務"); }

void ServiceWelcomeViewController::viewDidLoad() {
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    if (auto* nav = navigationController()) nav->navigationBar().setTranslucent(false);
    isLockInvalid_ = false;

    sgc = std::make_shared<hv::SegmentedControl>(std::vector<std::string>{"查詢", "辦理"});
    sgc->setFrame(hv::Rect(0, 0, W, 35));
    sgc->setSelectedSegmentIndex(0);
    sgc->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) {
        segmentValueChange();
    }));
    view()->addSubview(sgc);

    // The pager holds two pages, each as wide as the screen, which is why the content is 2 * W
    // wide and the second grid starts at x = W.
    sv = std::make_shared<hv::ScrollView>(hv::Rect(0, 36, W, H - 35));
    sv->setPagingEnabled(true);
    sv->setScrollDelegate(hv::sharedFrom(this));
    sv->setContentSize({2 * W, H});
    view()->addSubview(sv);

    myView = std::make_shared<hv::View>(hv::Rect(0, 0, 2 * W, H - 35));
    sv->addSubview(myView);

    // cv2 must be assigned before its grid is built: buildGrid loads the data at once, and
    // sectionsOf recognizes the second grid only by comparing it with cv2.
    cv1 = std::make_shared<hv::CollectionView>(hv::Rect(0, 0, W, H - 145));
    cv2 = std::make_shared<hv::CollectionView>(hv::Rect(W, 0, W, H - 145));
    buildGrid(cv1);
    buildGrid(cv2);
}

void ServiceWelcomeViewController::buildGrid(const std::shared_ptr<hv::CollectionView>& grid) {
    const double W = hv::Screen::mainSize().width;
    hv::CollectionViewFlowLayout layout;
    layout.scrollDirection = hv::CollectionViewFlowLayout::ScrollDirection::Vertical;
    layout.itemSize = {65, 76};
    // These numbers give three tiles to a row. With W = 375 the spacing is 35 and the side inset
    // 46.25, leaving 282.5 for tiles: three need 3 * 65 + 2 * 35 = 265, a fourth would need 365.
    // Change the tile width, spacing and inset together.
    layout.minimumInteritemSpacing = (W - 195) / 4 - 10;
    layout.minimumLineSpacing = 10;
    layout.headerReferenceSize = {W, 35};
    const double side = (W - 150) / 4 - 10;
    layout.sectionInset = hv::EdgeInsets{8, side, 8, side};
    grid->setLayout(layout);
    grid->setBackgroundColor(hv::Color::white());
    grid->setDataSource(hv::sharedFrom(this));
    grid->setDelegate(hv::sharedFrom(this));
    // The nib is registered once and shared, so the second grid finds it already there.
    if (!hv::NibRegistry::hasNib(ServiceTileCell::kNibName)) ServiceTileCell::registerNib();
    grid->registerNib(ServiceTileCell::kNibName, kCellId);
    myView->addSubview(grid);
    // The captions are placed after the reload because their positions are worked out from the
    // grid's own section and item counts.
    grid->reloadData();
    placeSectionHeaders(*grid);
}

// The grid keeps no header views of its own: each section's caption is a label laid
// where the flow layout leaves the section's header space.
void ServiceWelcomeViewController::placeSectionHeaders(hv::CollectionView& grid) {
    // headerLabels_ holds the captions of both grids, so only those lying in this grid are taken
    // away. Without this step each reappearance would add another set on top of the old one.
    for (auto it = headerLabels_.begin(); it != headerLabels_.end();) {
        if ((*it)->superview() == &grid) {
            (*it)->removeFromSuperview();
            it = headerLabels_.erase(it);
        } else {
            ++it;
        }
    }
    const auto& sections = sectionsOf(grid);
    // The layout is computed here a second time, from the same tile size and metrics the grid
    // uses, just to learn where the header spaces fall.
    std::vector<std::vector<hv::Size>> sizes;
    std::vector<hv::CollectionViewFlowLayout::SectionMetrics> metrics;
    for (std::size_t s = 0; s < grid.numberOfSections(); ++s) {
        sizes.emplace_back(grid.numberOfItemsInSection(s), grid.layout().itemSize);
        metrics.push_back(grid.layout().defaultMetrics());
    }
    auto result = grid.layout().layout(grid.bounds().size, sizes, metrics);
    // Bounded by both lists, so a frame without a matching section gets no caption.
    for (std::size_t s = 0; s < result.headerFrames.size() && s < sections.size(); ++s) {
        const hv::Rect f = result.headerFrames[s];
        auto label = std::make_shared<hv::Label>(hv::Rect(f.x() + 10, f.y(), f.width() - 20, f.height()));
        label->setText(sections[s].header);
        label->setFont(hv::Font::systemFontOfSize(14));
        grid.addSubview(label);
        headerLabels_.push_back(label);
    }
}

// Any view other than cv2 counts as the look-up grid.
const std::vector<ServiceWelcomeViewController::Section>& ServiceWelcomeViewController::sectionsOf(
    const hv::CollectionView& view) const {
    return &view == cv2.get() ? handlingSections() : lookUpSections();
}

std::size_t ServiceWelcomeViewController::numberOfSectionsInCollectionView(hv::CollectionView& view) {
    return sectionsOf(view).size();
}

std::size_t ServiceWelcomeViewController::numberOfItemsInSection(hv::CollectionView& view, std::size_t section) {
    const auto& sections = sectionsOf(view);
    if (section >= sections.size()) return 0;
    std::size_t count = sections[section].tiles.size();
    // The last tile of "服務辦理" (for expectant mothers) shows only to women.
    if (&view == cv2.get() && section == 0) {
        auto user = User::stored();
        // With no stored user the tile stays hidden too. For the seven tiles of this section the
        // count becomes 6, and index 6 is then never asked for.
        if (!user || user->empSex != "0") --count;
    }
    return count;
}

hv::CollectionViewCellPtr ServiceWelcomeViewController::cellForItemAtIndexPath(hv::CollectionView& view,
                                                                               hv::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<ServiceTileCell>(view.dequeueReusableCellWithReuseIdentifier(kCellId, path));
    // A cell of another type, or none, is replaced by a fresh one so that the lines below can rely
    // on its labels.
    if (!cell) cell = std::make_shared<ServiceTileCell>();
    const auto& sections = sectionsOf(view);
    if (path.section < sections.size() && path.item() < sections[path.section].tiles.size()) {
        const Tile& tile = sections[path.section].tiles[path.item()];
        cell->nameLabel->setText(tile.name);
        cell->imgView->setImage(hv::Image::named(tile.image));
    }
    cell->setBackgroundColor(hv::Color::white());
    // Set each time because a reused cell keeps the state it was last given.
    cell->badgeLabel->setAlpha(0);
    return cell;
}

void ServiceWelcomeViewController::didSelectItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) {
    const auto& sections = sectionsOf(view);
    // Indexes outside the table are ignored rather than read.
    if (path.section >= sections.size() || path.item() >= sections[path.section].tiles.size()) return;
    openTile(sections[path.section].tiles[path.item()]);
}

// Decides what stands between a tap and its screen. The payslip goes its own way, the
// questionnaire opens at once, and the others need a login, for which the tile's code is left
// behind so that backAndSkip can find the tile again.
void ServiceWelcomeViewController::openTile(const Tile& tile) {
    // Copied into a string so that the comparisons below go by content; two plain character
    // pointers would be compared by address.
    const std::string identifier = tile.identifier;
    if (identifier == kPayslipIdentifier) return openPayslip();
    if (identifier == kQuestionnaireIdentifier) return pushFeature(tile, true);
    if (!AppDelegate::shared().isLogined()) {
        return pushLogin(tile.code);
    }
    pushFeature(tile, true);
}

// Checks in order: login, then a lock that failed earlier, then the lock itself. backAndSkip calls
// this again after a login, so the lock still comes before the payslip.
void ServiceWelcomeViewController::openPayslip() {
    if (!AppDelegate::shared().isLogined()) {
        return pushLogin(kPayslipAfterLogin);
    }
    if (isLockInvalid_) {
        // The lock failed: a new login is required before the payslip can be reached.
        if (auto* nav = navigationController()) nav->navigationBar().setTintColor(hv::Color::white());
        hv::Application::shared().setStatusBarStyle(hv::Application::StatusBarStyle::LightContent);
        return pushLogin(kRenewLock);
    }
    showLock(GestureLockRule::passMode());
}

std::shared_ptr<hv::ViewController> ServiceWelcomeViewController::featureScreen(const Tile& tile) {
    // The lookup adds an empty entry for a new identifier and the reference fills it in place. If
    // no screen could be made the entry stays null, and the next call tries again.
    auto& screen = screens_[tile.identifier];
    if (!screen) screen = Navigator::make(tile.storyboard, tile.identifier);
    return screen;
}

void ServiceWelcomeViewController::pushFeature(const Tile& tile, bool animated) {
    auto screen = featureScreen(tile);
    auto* nav = navigationController();
    if (!screen || !nav) return;  // not part of this build: the page stays
    nav->pushViewController(screen, animated);
    nav->setNavigationBarHidden(false, true);
}

std::shared_ptr<hv::ViewController> ServiceWelcomeViewController::loginViewCon() { return loginGate_.screen(*this); }

void ServiceWelcomeViewController::pushLogin(const std::string& entry) { loginGate_.open(*this, entry); }

void ServiceWelcomeViewController::showLock(int type) {
    AppDelegate::shared().showGestureLockViewController(type, hv::sharedFrom(this));
}

// Resumes what the login interrupted. Tapping 加班信息 while logged out leaves "O"; here it matches no
// special entry, tileForCode finds the tile, and its screen is pushed.
void ServiceWelcomeViewController::backAndSkip(LoginViewController& login) {
    LoginGate::leave(login);
    // These two entries are not tile codes, so they have to be handled before the table is
    // searched.
    if (loginGate_.entry() == kRenewLock) return showLock(1);
    if (loginGate_.entry() == kPayslipAfterLogin) return openPayslip();
    const Tile* tile = tileForCode(loginGate_.entry());
    // The health check's login only returns to the page.
    if (!tile || loginGate_.entry() == "WH") return;
    pushFeature(*tile, true);
}

void ServiceWelcomeViewController::lockSuccess() {
    pushFeature(kPayslip, true);
}

// The flag outlives this login: if the person backs out of it, the next tap on the payslip asks
// for a login again instead of showing the lock.
void ServiceWelcomeViewController::lockFailure() {
    isLockInvalid_ = true;
    pushLogin(kRenewLock);
}

void ServiceWelcomeViewController::forgetLockPswd() {
    pushLogin(kRenewLock);
}

void ServiceWelcomeViewController::updateLockPswd() { showLock(2); }

// The lock shows only on the way to the payslip: a pattern just made (or changed) lets
// the person on as the right drawing does.
void ServiceWelcomeViewController::createSuccess() {
    // The flag is cleared before moving on, so later visits to the payslip get the normal lock
    // again.
    isLockInvalid_ = false;
    lockSuccess();
}

// Moves the pager to the chosen page: with a width of 375, segment 1 scrolls to x = 375.
void ServiceWelcomeViewController::segmentValueChange() {
    sv->setContentOffset({sgc->selectedSegmentIndex() * sv->frame().width(), 0}, true);
}

// The other direction: the segment follows a swipe and changes at the halfway point. With a width
// of 375, x = 180 rounds to 0 and x = 190 to 1.
void ServiceWelcomeViewController::scrollViewDidScroll(hv::ScrollView& scrollView) {
    const auto offset = scrollView.contentOffset();
    const double width = scrollView.frame().width();
    // An x of 0 changes nothing, so a view that moves only vertically cannot reset the segment.
    // The width test guards the division below.
    if (offset.x == 0 || offset.y < 0 || width <= 0) return;
    sgc->setSelectedSegmentIndex(int(std::lround(offset.x / width)));
}

void ServiceWelcomeViewController::viewWillAppear(bool animated) {
    if (auto* tab = tabBarController()) tab->tabBar().setHidden(false);
    if (auto* nav = navigationController()) nav->navigationBar().setTintColor(hv::Color::white());
    hv::Application::shared().setStatusBarStyle(hv::Application::StatusBarStyle::LightContent);
    // Puts the pager back on the page of the selected segment, without animation since the page is
    // only just appearing.
    sv->setContentOffset({sgc->selectedSegmentIndex() * sv->frame().width(), 0}, false);
}

void ServiceWelcomeViewController::viewDidAppear(bool animated) {
    // The women-only tile follows whoever is logged in now.
    cv2->reloadData();
    // Hiding or showing that tile can move the next caption: seven tiles take three rows, six take
    // two, a difference of 76 + 10 = 86 points.
    placeSectionHeaders(*cv2);
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    sv->setContentSize({2 * W, H});
}
