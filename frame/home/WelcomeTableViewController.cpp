/*
 * Runs the home page: it stacks carousel, category strip, ticker and news heading into the table
 * header, fills them from separate server requests and turns taps into pushed screens. A tile
 * leads through popViewWithIndex to openEntryCode, which checks the login and the entry's gate
 * before a screen opens. If a login comes between, backAndSkip takes up the stored entry code
 * afterwards and applies the gates again. The payslip and the salary report can also wait for the
 * gesture lock, and salaryOrReport_ tells its answers which of the two was asked for.
 */
#include "frame/home/WelcomeTableViewController.h"

#include <climits>
#include <cstdlib>

#include "core/Navigator.h"
#include "core/records/Advert.h"
#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "account/LoginGate.h"
#include "frame/home/UnionTickerView.h"
#include "frame/home/HomeEntry.h"
#include "frame/home/HomeMenuFile.h"
#include "core/records/ImgInfo.h"
#include "account/lock/GestureLockRule.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "ui/controls/UnreadDotButton.h"
#include "core/ServerRequest.h"
#include "core/UnreadBadge.h"
#include "core/records/User.h"
#include "frame/home/ServiceCategoryStrip.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Format.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kNewsPath = "nau/announcement_queryGongNewestAnnounce.action";
constexpr const char* kAdvertPath = "nau/welcomeService_queryAllAdvert.action";
constexpr const char* kUnionPath = "nau/announcement_queryCategoryAnnounce.action";
constexpr const char* kHomeUnreadPath = "au/personalsetupservice_queryUnreadedTypeMessageCount.action";
constexpr const char* kUserPath = "au/queryUser.action";
// Counted from zero, so this is the fourth tab. Code that uses it first checks that there are more
// than three controllers.
constexpr std::size_t kMineTab = 3;

// Anything but a JSON array gives an empty list, so callers have just one case of missing data to
// handle.
std::vector<HtmlDoc> docsOf(const hv::Json& list) {
    return list.is_array() ? hv::recordsFromJson<HtmlDoc>(list) : std::vector<HtmlDoc>{};
}

// The department flag as an integer: leading blanks, a sign and digits; any other
// text ("LE", "SK", "") reads as 0, so only a department marked 1 passes the gate.
int ownToTestDeptValue() {
    const std::string& text = AppDelegate::shared().ownToTestDept;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // A long can be wider than an int. With 64 bits, "4294967297" would typically turn into 1 in a
    // plain cast and pass the department gate; the range check makes it 0.
    return value > INT_MAX || value < INT_MIN ? 0 : int(value);
}

}  // namespace

WelcomeTableViewController::WelcomeTableViewController() = default;

WelcomeTableViewController::~WelcomeTableViewController() {
    // The token is set in viewDidLoad, so a page that never loaded its view has nothing to remove.
    if (msgObserver_) hv::NotificationCenter::defaultCenter().removeObserver(msgObserver_);
}

// ---------------------------------------------------------------- the page

void WelcomeTableViewController::viewDidLoad() {
    // The header comes first because the answers to refreshData use imageFrame_ and gongHuiView_
    // without a null check.
    buildHeader();
    auto header = hv::RefreshHeader::attach(tableView(), hv::guarded(this, [this] {
        refreshData();
    }));
    std::vector<std::string> frames;
    // The pictures are named by bare numbers, "1" to "50", and all three refresh states share the
    // one sequence.
    for (int i = 1; i <= 50; ++i) frames.push_back(std::to_string(i));
    for (auto state : {hv::RefreshState::Idle, hv::RefreshState::Pulling, hv::RefreshState::Refreshing})
        header->setImages(frames, state);

    msgObserver_ = hv::NotificationCenter::defaultCenter().addObserver(
        "autoMsgNotiKey", hv::guarded(this, [this](const hv::Notification& note) {
            receiveMsg(note);
        }));
    msgBtn_ = std::make_shared<UnreadDotButton>();
    msgBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        msgButtonClicked();
    }));
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withCustomView(msgBtn_));
    // The weather item sits on the bar without an action of its own.
    auto weather = hv::BarButtonItem::withImage("weather");
    weather->setAccessibilityLabel("天氣");
    navigationItem().setLeftBarButtonItem(weather);
    isTrueLogin_ = true;
}

// All vertical offsets hang on c, the carousel's height. On a screen 600 high c is 220: the strip
// covers 220 to 405, the ticker 410 to 454 and the heading 454 to 486, which is the header's full
// height, c + 266. A change to one height must be carried into the offsets below it and into that
// sum.
void WelcomeTableViewController::buildHeader() {
    const double w = hv::Screen::mainSize().width;
    const double c = hv::Screen::mainSize().height / 3 + 20;
    if (auto nav = navigationController()) {
        nav->navigationBar().setTranslucent(false);
        nav->navigationBar().setTintColor(hv::Color::white());
    }
    tableView()->setContentInset({-64, 0, 0, 0});  // the header starts under the bar

    // One placeholder item fills the carousel until adverts arrive. Its kPlaceholderId is what
    // makes the tap handler ignore it.
    imageFrame_ = CarouselView::initWithFrame(
        {0, 0, w, c}, std::weak_ptr<CarouselViewDelegate>(hv::sharedFrom(this)),
        {CarouselItem("", "placeholder", kPlaceholderId)}, true);

    collectionVSC_ = std::make_shared<ServiceCategoryStrip>(hv::Rect{0, c, w, 185});
    // Both links must be set before collectionViewAct runs, since that call hands them on to the
    // views; links set later would not reach them.
    collectionVSC_->delegate = std::weak_ptr<hv::CollectionViewDelegate>(hv::sharedFrom(this));
    collectionVSC_->dataSource = std::weak_ptr<hv::CollectionViewDataSource>(hv::sharedFrom(this));
    if (auto nav = navigationController())
        collectionVSC_->navigationController =
            std::static_pointer_cast<hv::NavigationController>(nav->shared_from_this());
    collectionVSC_->collectionViewAct();

    gongHuiView_ = UnionTickerView::create({0, c + 190, w, UnionTickerView::kHeight});
    gongHuiView_->setDelegate(std::weak_ptr<UnionTickerDelegate>(hv::sharedFrom(this)));

    auto caption = std::make_shared<hv::Label>(hv::Rect{0, c + 234, w, 32});
    caption->setText("   最新資訊");
    caption->setTextAlignment(hv::TextAlignment::Left);
    caption->setBackgroundColor(MixUtil::colorFromHexRGB("ededed"));
    caption->setTextColor(MixUtil::colorFromHexRGB("365898"));
    caption->setFont(hv::Font::systemFontOfSize(14));

    auto more = hv::Button::buttonWithType(hv::Button::Type::Custom);
    more->setTitle("更多  ❯");
    more->setTitleColor(hv::Color::gray());
    more->titleLabel()->setFont(hv::Font::systemFontOfSize(14));
    more->setFrame({w - 60, c + 234, 60, 32});
    more->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        jumpToAnnouce();
    }));

    auto header = std::make_shared<hv::View>(hv::Rect{0, 0, w, c + 266});
    for (hv::ViewPtr v : {hv::ViewPtr(imageFrame_), hv::ViewPtr(collectionVSC_), hv::ViewPtr(gongHuiView_),
                          hv::ViewPtr(caption), hv::ViewPtr(more)})
        header->addSubview(v);
    tableView()->setTableHeaderView(header);
}

// Each appearance asks again for the user, the lists and the unread count, so a login made on
// another screen is taken in here. The login state is read when the delayed callback runs, not
// when it is scheduled, so the badge follows the state at that later moment.
void WelcomeTableViewController::viewWillAppear(bool animated) {
    queryUserInfo();
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
    setHidesBottomBarWhenPushed(false);
    refreshData();
    hv::dispatchAfter(hv::Seconds(kBadgeDelay), hv::guarded(this, [this] {
        if (AppDelegate::shared().isLogined()) queryNewMsg();
        else msgBtn_->hideBadge();
    }));
    if (auto nav = navigationController()) {
        nav->setDelegate(std::weak_ptr<hv::NavigationControllerDelegate>(hv::sharedFrom(this)));
        nav->navigationBar().setTranslucent(true);
    }
}

void WelcomeTableViewController::viewDidAppear(bool animated) {
    isViewShow_ = true;
    // Arms the strip again: stripEndHint may build its hint once more, and a far enough pull may
    // push the service screen.
    hasMore_ = true;
    hasGo_ = false;
}

void WelcomeTableViewController::viewWillDisappear(bool animated) {
    barBackgroundAlpha_ = 1.0;
    if (auto nav = navigationController()) nav->navigationBar().setTranslucent(false);
}

void WelcomeTableViewController::viewDidDisappear(bool animated) {
    isViewShow_ = false;
    // A screen pushed over the page keeps the tab bar hidden for as long as it is
    // shown; the bar comes back when the page left for anything else, and as it
    // appears again.
    auto nav = navigationController();
    if (!nav || nav->topViewController().get() == this) restoreTabBar();
}

// The three requests run independently, and each answer fills its own part of the page. The
// refresh header is tied to the news request alone and ends in newsArrived or in that request's
// error handler. When the network is not reachable nothing is sent, so it has to be ended at once
// or it would keep spinning.
void WelcomeTableViewController::refreshData() {
    if (!NetworkCheck::isReachable()) {
        endRefreshing();
        return;
    }
    ServerRequest::post(kNewsPath)
        .params({{"page", "1"}, {"pageSize", "10"}})
        .send(this, &WelcomeTableViewController::newsArrived)
        .orElse([this](const hv::HttpError& error) {
            endRefreshing();
            ErrorMessage::showError(error, false, this);
        });
    ServerRequest::post(kAdvertPath).send(this, &WelcomeTableViewController::advertsArrived);
    ServerRequest::post(kUnionPath)
        .params({{"menuNo", "vlhbgonghui_gg"}, {"page", "1"}, {"pageSize", "10"}})
        .send(this, [this](const hv::Json& answer) {
            ghscArray_ = docsOf(answer);
            gongHuiView_->setGhscArray(ghscArray_);
        });
}

void WelcomeTableViewController::endRefreshing() {
    if (auto header = hv::RefreshHeader::of(*tableView())) header->endRefreshing();
}

// An empty or malformed answer keeps the news already shown. The refresh ends in either case.
void WelcomeTableViewController::newsArrived(const hv::Json& answer) {
    auto docs = docsOf(answer);
    if (!docs.empty()) newestArray_ = std::move(docs);
    tableView()->reloadData();
    endRefreshing();
}

// Without a filled "result" array the carousel keeps its present items, which at first is the
// placeholder.
void WelcomeTableViewController::advertsArrived(const hv::Json& answer) {
    const hv::Json* result = hv::jsonFind(answer, "result");
    if (!result || !result->is_array() || result->empty()) return;
    std::vector<CarouselItem> items;
    for (const auto& advert : *result) items.push_back(carouselItemForAdvert(advert));
    imageFrame_->changeImageViewsContent(std::move(items));
}

CarouselItem WelcomeTableViewController::carouselItemForAdvert(const hv::Json& json) {
    auto advert = hv::recordFromJson<Advert>(json);
    CarouselItem item;
    item.title = advert.advertTitle;
    // The carousel fetches the picture from its full address in the download folder.
    if (advert.imgInfos.is_array() && !advert.imgInfos.empty()) {
        auto picture = hv::recordFromJson<ImgInfo>(advert.imgInfos[0]);
        if (!picture.middleImgUrl.empty()) item.image = picture.fullMiddleImgUrl();
    }
    // Without a picture record the carousel shows its placeholder.
    if (item.image.empty()) item.image = "placeholder";
    // The path holds a kind and an id parted by a bar: "shop|12" gives "shop" and "12". With more
    // bars the id starts after the last one, so "a|b|c" gives "a" and "c". Without a bar both
    // fields take the whole text, because substr with npos runs to the end.
    const auto& target = advert.advertAndroidPath;
    const auto first = target.find('|');
    item.customeId = target.substr(0, first);
    item.uniqueId = first == std::string::npos ? target : target.substr(target.rfind('|') + 1);
    return item;
}

// Refreshes the agreement flag that openEntryCode passes to payslipRoad. An answer without
// "loginUserInfo" leaves the flag alone; with it, the flag is true for exactly "Y" and false for
// any other text.
void WelcomeTableViewController::queryUserInfo() {
    ServerRequest::post(kUserPath)
        .withStoredToken()  // a logged-out person sends no "token" at all
        .send(this,
              [this](const hv::Json& answer) {
                  if (auto info = hv::jsonFind(answer, "loginUserInfo"))
                      hasCheckElectPay_ = User::fromLoginUserInfo(*info).isAgreeEsalary == "Y";
              })
        .orElse([](const hv::HttpError&) {});  // the agreement flag keeps its value
}

// One answer feeds two badges: the tab item gets its badge through UnreadBadge::apply, while the
// bar button only shows or hides a dot. If the page has no tab at kMineTab, a null item is passed
// and the dot is still updated.
void WelcomeTableViewController::queryNewMsg() {
    ServerRequest::post(kHomeUnreadPath).send(this, [this](const hv::Json& answer) {
        auto counts = hv::jsonFind(answer, "typeMessageCount");
        auto badge = unreadBadgeText(counts ? *counts : hv::Json());
        auto tabs = tabBarController();
        bool hasTab = tabs && tabs->viewControllers().size() > kMineTab;
        UnreadBadge::apply(counts, hasTab ? &tabs->viewControllers()[kMineTab]->tabBarItem() : nullptr);
        if (badge) msgBtn_->showBadge();
        else msgBtn_->hideBadge();
    });
}

// Takes the count straight from the notification, without a request, and only while the page is on
// screen. A count that arrives at another time is made up for by the query that viewWillAppear
// schedules. A count of 3 sets the badge "3"; 0 or less passes on no value and hides the dot.
void WelcomeTableViewController::receiveMsg(const hv::Notification& note) {
    if (!isViewShow_) return;
    const long long n = hv::jsonInt(note.userInfo, "unReadedMsgNum");
    auto tabs = tabBarController();
    std::optional<std::string> badge;
    if (n >= 1) badge = std::to_string(n);
    if (tabs && tabs->viewControllers().size() > kMineTab)
        tabs->viewControllers()[kMineTab]->tabBarItem().setBadgeValue(badge);
    if (badge) msgBtn_->showBadge();
    else msgBtn_->hideBadge();
}

void WelcomeTableViewController::jumpToAnnouce() {
    if (auto tabs = tabBarController()) tabs->setSelectedIndex(1);
}

// News rows and ticker titles both end here. The document is remembered even when no screen opens,
// whereas announceDetails_ changes only just before a push.
void WelcomeTableViewController::openHtmlDoc(const HtmlDoc& doc) {
    currentHtmlDoc_ = doc;
    // The announcement detail screen comes with the announcements; until it is
    // registered nothing opens.
    auto detail = Navigator::make("Announcement", "DetailViewController", hv::Json{{"htmDoc", hv::recordToJson(doc)}});
    if (!detail || !navigationController()) return;
    announceDetails_ = detail;
    navigationController()->pushViewController(detail, true);
}

void WelcomeTableViewController::gongHuiCellClicked(const HtmlDoc& doc) { openHtmlDoc(doc); }

// The item's customeId picks a row of the table and its uniqueId becomes the query's id. A tap on
// an item with "shop" and "12" asks the shop path for id 12 and hands the record found under
// "shop" to the grouponShopDetail screen. A kind added here must match the text before the first
// bar of the advert's path.
void WelcomeTableViewController::foucusImageFrameDidSelectItem(CarouselView&, const CarouselItem& item) {
    if (item.uniqueId == kPlaceholderId) return;
    // `key` names the record in the answer and the property the screen receives it as.
    struct Target { const char* kind; const char* path; const char* key; const char* property; const char* storyboard;
                    const char* identifier; };
    static const Target targets[] = {
        {"pub", "nau/announcement_queryAnnounceById.action", "announcement", "htmDoc", "Announcement",
         "DetailViewController"},
        {"wares", "nau/groupon_queryWaresById.action", "wares", "wares", "Groupon", "grouponWares"},
        {"shop", "nau/groupon_queryShopById.action", "shop", "shop", "Groupon", "grouponShopDetail"},
    };
    const Target* target = nullptr;
    for (const auto& t : targets)
        if (item.customeId == t.kind) target = &t;
    if (!target) return;  // no screen belongs to another kind
    // The callback keeps a pointer into the table after this method has returned. That holds
    // because the table is static; a local array would leave the pointer dangling.
    ServerRequest::get(target->path).query("id", item.uniqueId).send(this, [this, target](const hv::Json& answer) {
        // The screen receives the record at its creation; until its subsystem
        // registers it, the page stays.
        const hv::Json* record = hv::jsonFind(answer, target->key);
        hv::Json values = hv::Json::object();
        // If the answer has no such object, values stays an empty object and the screen is still
        // asked for.
        if (record && record->is_object()) values[target->property] = *record;
        auto vc = Navigator::make(target->storyboard, target->identifier, values);
        if (vc && navigationController()) navigationController()->pushViewController(vc, true);
    });
}

std::size_t WelcomeTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return std::min(kNewsRows, newestArray_.size());
}

hv::TableViewCellPtr WelcomeTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // A plain row with the title until the announcement cells are built.
    auto cell = table.dequeueReusableCellWithIdentifier("AnnounceViewCell");
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Subtitle, "AnnounceViewCell");
    if (path.row < newestArray_.size()) {
        cell->textLabel()->setText(newestArray_[path.row].htmlTitle);
        cell->detailTextLabel()->setText(std::string(hv::Text::leadingBytes(newestArray_[path.row].createDate, 10)));
    }
    return cell;
}

void WelcomeTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    if (path.row < newestArray_.size()) openHtmlDoc(newestArray_[path.row]);
}

// ---------------------------------------------------------------- the strip and its menus

std::size_t WelcomeTableViewController::numberOfItemsInSection(hv::CollectionView&, std::size_t section) {
    // The strip is null until buildHeader has made it, and the collection then has no items.
    return collectionVSC_ ? collectionVSC_->numberOfItemsInSection(section) : 0;
}

hv::CollectionViewCellPtr WelcomeTableViewController::cellForItemAtIndexPath(hv::CollectionView& view,
                                                                             hv::IndexPath path) {
    return collectionVSC_ ? collectionVSC_->cellForItemAtIndexPath(view, path) : nullptr;
}

std::optional<hv::EdgeInsets> WelcomeTableViewController::insetForSectionAtIndex(hv::CollectionView&, std::size_t) {
    if (!collectionVSC_) return std::nullopt;
    return collectionVSC_->insetForSection();
}

void WelcomeTableViewController::didSelectItemAtIndexPath(hv::CollectionView&, hv::IndexPath path) {
    if (auto nav = navigationController()) nav->navigationBar().setTintColor(hv::Color::white());
    // The position picks both the menu and the heading, so it must be in range before the list is
    // indexed.
    if (path.section != 0 || path.item() >= ServiceCategoryStrip::kCategoryCount) return;
    popViewWithIndex(path.item(), ServiceCategoryStrip::categories()[path.item()].caption);
}

// Items and features are filled in the same order, so the position chosen in the menu indexes
// features directly. The callback holds its own copies of the features and of the department flag,
// so a choice is judged by the values read when the menu was opened.
std::shared_ptr<hv::PopMenu> WelcomeTableViewController::popViewWithIndex(std::size_t index,
                                                                          const std::string& topLabelText) {
    const int ownToTestDept = ownToTestDeptValue();
    const hv::Json features = HomeMenuFile::category(index);
    std::vector<hv::PopMenuItem> items;
    for (const auto& feature : features)
        items.push_back({hv::jsonText(feature, "img"), hv::jsonText(feature, "title")});

    const double screenHeight = hv::Screen::mainSize().height;
    const std::size_t n = items.size();
    // A larger menu pushes the heading up. Up to six items, or up to eight on a screen higher than
    // 480, put it at 15 % of the height, which is 90 on a screen 600 high. Otherwise it is at 7.5
    // %: eight items on a screen 480 high give 36.
    const bool roomy = n <= 6 || (n <= 8 && screenHeight > 480);
    const double top = roomy ? screenHeight * 0.5 * 0.3 : screenHeight * 0.5 * 0.15;
    const double w = view()->frame().size.width;
    auto heading = std::make_shared<hv::Label>(hv::Rect{w / 2 - 106, top, 213, 57});
    heading->setTextAlignment(hv::TextAlignment::Center);
    heading->setFont(hv::Font::systemFontOfSize(20));
    heading->setTextColor(hv::Color::rgb(56, 84, 129));
    heading->setText(topLabelText);

    auto menu = std::make_shared<hv::PopMenu>(
        std::move(items), heading, std::vector<std::string>{},
        hv::guarded(this, [this, features, ownToTestDept](const hv::PopMenuItem&, std::size_t position) {
            if (position < features.size()) openEntryCode(hv::jsonText(features[position], "keyWord"), ownToTestDept);
        }));
    hv::ViewPtr host;
    // Shown in the window, the menu is not confined to the page's own view. That view is the
    // fallback while the page is in no window.
    if (auto window = view()->window()) host = window->shared_from_this();
    else host = view();
    menu->showInView(host);
    return menu;
}

void WelcomeTableViewController::scrollViewDidScroll(hv::ScrollView& scrollView) {
    if (collectionVSC_ && &scrollView == collectionVSC_->collectionView.get()) {
        stripEndHint(scrollView);
        return;  // the strip reports vertical offset 0: the bar stays as it is
    }
    const double y = scrollView.contentOffset().y;
    // Offset 0 gives 0.5, and from 32 on the value stays at 1. A pull below the top makes y
    // negative and changes nothing, nor does scrolling while another screen is being shown.
    if (y >= 0 && !hasGo_) barBackgroundAlpha_ = std::min(1.0, (y + 32) / 64);
}

// Here e is the content position at the strip's visible right edge and c is the end of the
// content. With both widths at 375 and no right inset, an offset of 10 gives e = 385 and brings up
// the hint; at 70, e reaches 445 and the service screen is pushed. At rest e equals the screen
// width, which the first condition rules out. Scrolling reports many times, so hasMore_ and hasGo_
// keep each step from repeating.
void WelcomeTableViewController::stripEndHint(hv::ScrollView& strip) {
    // Measured on the dragged collection view, against the width the strip shows.
    const double shown = collectionVSC_->frame().size.width;
    const double e = strip.contentOffset().x + shown - strip.contentInset().right;
    const double c = strip.contentSize().width;
    if (c < e && e != hv::Screen::mainSize().width && hasMore_) {
        hasMore_ = false;
        stripHint_ = std::make_shared<hv::View>(hv::Rect{c - 50, 0, 50, 190});
        auto arrow = std::make_shared<hv::ImageView>(hv::Image::named("rightGray"));
        arrow->setFrame({0, (collectionVSC_->frame().size.height - 20) / 2, 20, 20});
        auto label = std::make_shared<hv::Label>(hv::Rect{30, 0, 20, 190});
        label->setNumberOfLines(0);
        label->setFont(hv::Font::systemFontOfSize(14));
        label->setTextColor(hv::Color::lightGray());
        label->setText("查看更多");
        stripHint_->addSubview(arrow);
        stripHint_->addSubview(label);
        collectionVSC_->addSubview(stripHint_);
    }
    if (c != 0 && e >= c + 70 && !hasGo_) {
        auto service = Navigator::make("Service", "serviceWelcome");
        // Leaving before hasGo_ is set means that an attempt without a screen does not block the
        // next one.
        if (!service || !navigationController()) return;
        serviceViewController_ = service;
        hasGo_ = true;
        navigationController()->pushViewController(service, true);
    }
}

// Keeps hasGo_ in step with the navigation: true while another controller is shown, which stops
// both the strip's push and the changes to barBackgroundAlpha_, and false again as this page
// returns.
void WelcomeTableViewController::willShowViewController(hv::NavigationController& nav, hv::ViewController& vc,
                                                        bool) {
    if (&vc == this) {
        barBackgroundAlpha_ = 0.5;
        nav.navigationBar().setTranslucent(true);
        hasGo_ = false;
    } else {
        nav.navigationBar().setAlpha(1.0);
        nav.navigationBar().setTranslucent(false);
        hasGo_ = true;
    }
}

// ---------------------------------------------------------------- entry codes

hv::ViewControllerPtr WelcomeTableViewController::screenFor(const HomeEntry& entry) {
    const std::string key = std::string(entry.storyboard) + "/" + entry.identifier;
    if (auto it = screens_.find(key); it != screens_.end()) return it->second;
    auto vc = Navigator::make(entry.storyboard, entry.identifier);
    if (vc) screens_[key] = vc;
    return vc;
}

// Called ahead of a push. A road that then opens nothing has to call restoreTabBar, as pushScreen
// and pushLogin do, or the page stays without its tab bar.
void WelcomeTableViewController::hideTabBarForPush() {
    setHidesBottomBarWhenPushed(true);
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
}

void WelcomeTableViewController::restoreTabBar() {
    setHidesBottomBarWhenPushed(false);
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
}

// The result tells whether a push was made, and openEntryCode remembers the code only then. A true
// showBar forces the navigation bar into view; false leaves it as it is rather than hiding it.
bool WelcomeTableViewController::pushScreen(const hv::ViewControllerPtr& vc, bool showBar) {
    auto nav = navigationController();
    if (!vc || !nav) {
        restoreTabBar();  // nothing opened: the page stays as it was
        return false;
    }
    nav->pushViewController(vc, true);
    if (showBar) nav->setNavigationBarHidden(false, false);
    return true;
}

void WelcomeTableViewController::pushLogin(const std::string& code) {
    if (!loginGate_.open(*this, code)) restoreTabBar();  // nothing opened: the page stays as it was
}

void WelcomeTableViewController::pushPayslip() {
    // The payslip is made anew for every opening.
    salaryDetail_ = Navigator::make("Service", "SalaryDetails");
    pushScreen(salaryDetail_, false);
}

// Opened in place of the payslip while the user has not agreed. The entry is not looked up by its
// code: screenFor reads just the storyboard and identifier from it.
void WelcomeTableViewController::pushNeedToKnow() {
    static const HomeEntry notice{"F", "Service", "needToKnowVC", true, HomeEntry::Gate::None,
                                  HomeEntry::Resume::Open, true, false};
    pushScreen(screenFor(notice), true);
}

// The table behind HomeEntry::find must keep an "SP" entry, because the result is dereferenced
// directly.
void WelcomeTableViewController::pushSalaryReport(bool showBar) { pushScreen(screenFor(*HomeEntry::find("SP")), showBar); }

// The page passes itself as the delegate, so the outcome comes back through the lock methods at
// the end, not as a return value.
void WelcomeTableViewController::presentLock(int mode) {
    std::shared_ptr<GestureLockResultDelegate> delegate = hv::sharedFrom(this);
    AppDelegate::shared().showGestureLockViewController(mode, delegate);
}

// The agreement is asked about before the lock, so a user who has not agreed gets the notice and
// draws no pattern. With the agreement, an unguarded payslip opens directly and a guarded one
// waits for lockSuccess. lockFailure clears isTrueLogin_, which sends the resumed road to mode 1
// once; the flag is then set back so that later openings use passMode().
void WelcomeTableViewController::payslipRoad(bool agreed, bool fromResume) {
    salaryOrReport_ = true;
    if (!agreed) return pushNeedToKnow();
    if (!GestureLockRule::guards()) return pushPayslip();
    if (fromResume && !isTrueLogin_) {
        // After a failed or forgotten lock the user draws a new pattern.
        presentLock(1);
        isTrueLogin_ = true;
        return;
    }
    presentLock(GestureLockRule::passMode());
}

// Follows payslipRoad without the agreement step. When no lock guards the report, a direct opening
// forces the navigation bar into view and a resumed one leaves it as it is.
void WelcomeTableViewController::salaryReportRoad(bool fromResume) {
    salaryOrReport_ = false;
    if (!GestureLockRule::guards()) return pushSalaryReport(!fromResume);
    if (fromResume && !isTrueLogin_) {
        presentLock(1);
        isTrueLogin_ = true;
        return;
    }
    presentLock(GestureLockRule::passMode());
}

// The order of the checks matters. An unknown code leaves before the tab bar is hidden, and an
// entry in development is turned away before a login is asked for. The login comes ahead of the
// remaining gates, as the marriage gate reads the stored user and a resumed entry meets those
// gates again in backAndSkip. A gate that refuses restores the tab bar along with its message.
void WelcomeTableViewController::openEntryCode(const std::string& code, int ownToTestDept) {
    const HomeEntry* entry = HomeEntry::find(code);
    if (!entry) {
        HV_LOG("home: unknown entry code \"" + code + "\"");
        return;  // the tab bar stays as it was
    }
    hideTabBarForPush();
    using Gate = HomeEntry::Gate;

    if (entry->gate == Gate::InDevelopment) {
        hv::dispatchMain(hv::guarded(this, [this] {
            auto alert = std::make_shared<hv::AlertView>("此模塊正在開發中", "",
                                                         std::weak_ptr<hv::AlertViewDelegate>(hv::sharedFrom(this)), "確定");
            alert->show();
            restoreTabBar();
        }));
        return;
    }
    if (entry->gate == Gate::Payslip) salaryOrReport_ = true;
    if (entry->gate == Gate::SalaryReport) salaryOrReport_ = false;

    if (entry->needsLogin && !AppDelegate::shared().isLogined()) {
        // This login does not follow a failed lock, so the resumed road must use passMode() and
        // not ask for a new pattern. A false value left from an earlier failure would do just
        // that.
        if (entry->gate == Gate::Payslip || entry->gate == Gate::SalaryReport) isTrueLogin_ = true;
        pushLogin(code);
        return;
    }
    switch (entry->gate) {
    case Gate::DeptRelease:
        if (ownToTestDept != 1) {
            hv::dispatchMain(hv::guarded(this, [this] {
                restoreTabBar();
                spreadDeptAlertView();
            }));
            return;
        }
        break;
    case Gate::Married: {
        auto user = User::stored();
        if (user && user->isMarried == "1") {
            // Only the restore step uses the page, so it alone is wrapped by hv::guarded; the
            // message needs nothing from this object.
            hv::dispatchMain([restore = hv::guarded(this, [this] { restoreTabBar(); })] {
                MixUtil::showError("已婚人員勿入！");
                restore();
            });
            return;
        }
        break;
    }
    case Gate::Payslip:
        return payslipRoad(hasCheckElectPay_, false);
    case Gate::SalaryReport:
        return salaryReportRoad(false);
    default:
        break;
    }
    // The push comes first in the condition, so a code whose screen did not open is not
    // remembered.
    if (pushScreen(screenFor(*entry), entry->showsNavigationBar) && entry->remembersCode) loginGate_.remember(code);
}

// Takes up the entry for which the login was opened. The gates are applied afresh because the
// login may have changed the stored user, and the department flag is read again instead of being
// carried over from the tap. The login screen is left before anything is pushed, and an entry
// whose resume is Nothing ends there, on the home page.
void WelcomeTableViewController::backAndSkip(LoginViewController& login) {
    auto user = User::stored();
    const int ownToTestDept = ownToTestDeptValue();
    LoginGate::leave(login);

    const HomeEntry* entry = HomeEntry::find(loginGate_.entry());
    if (!entry || entry->resume == HomeEntry::Resume::Nothing) return;  // "M", "WH", "WX", ...
    using Gate = HomeEntry::Gate;
    switch (entry->gate) {
    case Gate::InDevelopment:
        return;
    case Gate::DeptRelease:
        if (ownToTestDept != 1) {
            hv::dispatchMain(hv::guarded(this, [this] {
                restoreTabBar();
                spreadDeptAlertView();
            }));
            return;
        }
        break;
    case Gate::Married:
        if (user && user->isMarried == "1") {
            hv::dispatchMain([restore = hv::guarded(this, [this] { restoreTabBar(); })] {
                MixUtil::showError("已婚人員勿入！");
                restore();
            });
            return;
        }
        break;
    case Gate::Payslip: {
        // The agreement holds after a login too: the user just stored is the one to ask.
        const bool agreed = user ? user->isAgreeEsalary == "Y" : hasCheckElectPay_;
        hasCheckElectPay_ = agreed;
        return payslipRoad(agreed, true);
    }
    case Gate::SalaryReport:
        return salaryReportRoad(true);
    default:
        break;
    }
    // viewWillAppear shows the tab bar whenever the page comes back, so an entry that wants it
    // hidden must ask for that again here. If no screen opens, pushScreen restores it.
    if (entry->resume == HomeEntry::Resume::OpenHidingTabBar) hideTabBarForPush();
    pushScreen(screenFor(*entry), false);
}

// Goes without hideTabBarForPush, so there is no tab bar to restore if no screen opens. For a
// logged-out user the code "M" resumes nothing, and the messages take another tap after the login.
void WelcomeTableViewController::msgButtonClicked() {
    if (!AppDelegate::shared().isLogined()) return pushLogin("M");
    static const HomeEntry messages{"M", "Mine", "myMessage", true, HomeEntry::Gate::None,
                                    HomeEntry::Resume::Nothing, false, false};
    auto vc = screenFor(messages);
    if (vc && navigationController()) navigationController()->pushViewController(vc, true);
}

// Shows the message and nothing else; both callers restore the tab bar themselves beforehand.
void WelcomeTableViewController::spreadDeptAlertView() {
    auto alert = std::make_shared<hv::AlertView>("暫未推廣至貴部門", "", std::weak_ptr<hv::AlertViewDelegate>(hv::sharedFrom(this)),
                                                 "確定");
    alert->show();
}

// ---------------------------------------------------------------- gesture lock results

void WelcomeTableViewController::lockSuccess() {
    // The road that raised the lock has set this flag: true leads to the payslip, false to the
    // salary report.
    if (salaryOrReport_) return pushPayslip();
    pushSalaryReport(true);
}

void WelcomeTableViewController::lockFailure() {
    // A fresh login screen; the road asked for is resumed after it.
    loginGate_.renew();
    // Must be false before the login ends. For the payslip the way is then "F" to the login,
    // backAndSkip to payslipRoad, and from there to mode 1, provided the agreement and the guard
    // still hold.
    isTrueLogin_ = false;
    pushLogin(salaryOrReport_ ? "F" : "SP");
}

void WelcomeTableViewController::forgetLockPswd() { lockFailure(); }

// Raises the lock again in mode 2 and leaves salaryOrReport_ alone, so a success afterwards still
// opens the screen first asked for.
void WelcomeTableViewController::updateLockPswd() { presentLock(2); }

// The lock shows only on the way to the payslip or the report: a pattern just made (or
// changed) lets the person on as the right drawing does.
void WelcomeTableViewController::createSuccess() { lockSuccess(); }
