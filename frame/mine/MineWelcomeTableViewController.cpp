#include "frame/mine/MineWelcomeTableViewController.h"

#include <algorithm>
#include <iterator>

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "frame/mine/MineCollectionViewCell.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/UnreadBadge.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Format.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr const char* kMineUnreadPath = "au/personalsetupservice_queryUnreadedTypeMessageCount.action";
constexpr const char* kLogoutPath = "au/logout.action";
constexpr double kStripHeight = 76;

bool isSmallPhone() { return hv::Screen::mainSize().height == 480; }

}  // namespace

struct MineWelcomeTableViewController::Tile {
    const char* name;
    const char* image;
    const char* code;   // entry code written before the login screen opens
    bool order;         // order list, else draw list
    const char* state;  // the list's state
    const char* title;  // the order list's title
};

MineWelcomeTableViewController::MineWelcomeTableViewController()
    : hv::TableViewController(hv::TableView::Style::Grouped) {
    setTitle("我的");
}

MineWelcomeTableViewController::~MineWelcomeTableViewController() {
    hv::NotificationCenter::defaultCenter().removeObserver(static_cast<const hv::ViewController*>(this));
}

double MineWelcomeTableViewController::headerHeight() {
    double height = hv::Screen::mainSize().height;
    return (height - 64) / (isSmallPhone() ? 3 : 4);
}

// Where the card and login buttons sit under the photo, by screen height.
double MineWelcomeTableViewController::buttonTop() const {
    double height = hv::Screen::mainSize().height, h0 = headerHeight();
    if (height == 667 || height == 736) return h0 / 2 + 30;
    if (isSmallPhone()) return h0 / 2 + 20;
    return h0 - 38;
}

// ---- building ----

void MineWelcomeTableViewController::viewDidLoad() {
    if (auto* nav = navigationController()) nav->navigationBar().setTranslucent(false);

    msgCountLabel_ = std::make_shared<hv::Label>(hv::Rect(0, 0, 20, 20));
    msgCountLabel_->setCornerRadius(10);
    msgCountLabel_->setClipsToBounds(true);
    msgCountLabel_->setBackgroundColor(hv::Color::red());
    msgCountLabel_->setTextColor(hv::Color::white());
    msgCountLabel_->setFont(hv::Font::systemFontOfSize(12));
    msgCountLabel_->setTextAlignment(hv::TextAlignment::Center);
    msgCountLabel_->setHidden(true);

    auto table = tableView();
    table->setTableFooterView(std::make_shared<hv::View>());
    isViewShow_ = false;
    hv::NotificationCenter::defaultCenter().addObserver(
        kMsgNotification,
        hv::guarded(this, [this](const hv::Notification& n) {
            receiveMsg(n);
        }),
        weak_from_this());

    double width = hv::Screen::mainSize().width;
    auto strip = [&](std::size_t items) {
        hv::CollectionViewFlowLayout layout;
        layout.itemSize = {60, 60};
        layout.minimumLineSpacing = 8;
        double spacing = (width - 60.0 * double(items)) / double(items + 1);
        layout.minimumInteritemSpacing = spacing;
        layout.sectionInset = {8, spacing, 8, spacing};
        auto view = std::make_shared<hv::CollectionView>(hv::Rect(0, 0, width, kStripHeight), layout);
        view->setDataSource(std::dynamic_pointer_cast<hv::CollectionViewDataSource>(shared_from_this()));
        view->setDelegate(std::dynamic_pointer_cast<hv::CollectionViewDelegate>(shared_from_this()));
        view->setBackgroundColor(hv::Color::white());
        view->setBounces(false);
        view->registerNib(MineCollectionViewCell::kNibName, MineCollectionViewCell::kReuseIdentifier);
        return view;
    };
    cv_ = strip(4);
    cv2_ = strip(2);

    if (auto* nav = navigationController()) nav->navigationBar().setTintColor(hv::Color::white());

    header_ = buildHeader();
    table->setTableHeaderView(header_);

    loginOutBtn_ = std::make_shared<hv::Button>(hv::Button::Type::Custom);
    loginOutBtn_->setTitle("退出登錄");
    loginOutBtn_->setFrame(hv::Rect(20, 8, width - 40, 44));
    loginOutBtn_->setCornerRadius(5);
    loginOutBtn_->setClipsToBounds(true);
    loginOutBtn_->setBackgroundColor(hv::Color::red());
    loginOutBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        loginOut();
    }));
    loginOutCell_ = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "loginOutCell");
    loginOutCell_->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    loginOutCell_->contentView()->addSubview(loginOutBtn_);
}

hv::ViewPtr MineWelcomeTableViewController::buildHeader() {
    double width = hv::Screen::mainSize().width, h0 = headerHeight();
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, h0 + 2 * kStripHeight));

    headerImageView_ = std::make_shared<hv::ImageView>(hv::Rect(0, 0, width, h0));
    headerImageView_->setBackgroundColor(MixUtil::colorFromHexRGB("365898"));
    header->addSubview(headerImageView_);

    double side = h0 / 2;
    headImageView_ = std::make_shared<hv::ImageView>(hv::Rect((width - side) / 2, 0, side, side));
    headImageView_->setImage(hv::Image::named("man"));
    headImageView_->setBorderColor(hv::Color::white());
    headImageView_->setBorderWidth(3);
    headImageView_->setCornerRadius(side / 2);
    headImageView_->setClipsToBounds(true);
    headImageView_->setAccessibilityIdentifier("headImageView");
    headImageView_->setAccessibilityLabel("頭像");
    headImageView_->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) {
        headerImgViewTap();
    })));
    header->addSubview(headImageView_);

    hv::Rect below((width - 200) / 2, side, 200, 30);
    auto button = [&](const char* title, double fontSize, void (MineWelcomeTableViewController::*action)()) {
        auto b = std::make_shared<hv::Button>(hv::Button::Type::Custom);
        if (title) b->setTitle(title);
        b->setTitleColor(hv::Color::white());
        b->titleLabel()->setFont(hv::Font::systemFontOfSize(fontSize));
        b->setFrame(below);
        b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, action](hv::Control&) {
            (this->*action)();
        }));
        header->addSubview(b);
        return b;
    };
    userLabel_ = button(nullptr, 15, &MineWelcomeTableViewController::userLabelClick);
    msgLabel_ = std::make_shared<hv::Label>(below);
    msgLabel_->setText("您还没有登录哟~");
    msgLabel_->setTextColor(hv::Color::white());
    msgLabel_->setFont(hv::Font::systemFontOfSize(13));
    msgLabel_->setTextAlignment(hv::TextAlignment::Center);
    header->addSubview(msgLabel_);
    loginBtn_ = button("點擊登陸", 15, &MineWelcomeTableViewController::loginClick);
    myVcard_ = button("我的名片", 12, &MineWelcomeTableViewController::myVcardClick);
    myVcard_->setImage(hv::Image::named("VCardW"));
    myVcard_->setFrame(hv::Rect(below.x(), buttonTop(), 200, 30));
    myVcard_->setHidden(true);

    cv_->setFrame(hv::Rect(0, h0, width, kStripHeight));
    cv2_->setFrame(hv::Rect(0, h0 + kStripHeight, width, kStripHeight));
    header->addSubview(cv_);
    header->addSubview(cv2_);
    return header;
}

// ---- appearance ----

void MineWelcomeTableViewController::viewWillAppear(bool animated) {
    // Screens opened from here hide the tab bar; coming back shows it again.
    if (auto* tabs = tabBarController()) tabs->tabBar().setHidden(false);
    if (auto* nav = navigationController()) {
        nav->setDelegate(std::dynamic_pointer_cast<hv::NavigationControllerDelegate>(shared_from_this()));
        nav->setToolbarHidden(true);
    }
    initLoginStatus();
    setBarBackgroundAlpha(0.5, true);
    double width = hv::Screen::mainSize().width, h0 = headerHeight();
    headerImageView_->setFrame(hv::Rect(0, 0, width, h0));
    headerImageView_->setContentMode(hv::ContentMode::AspectFill);
    tableView()->setTableHeaderView(header_);
}

void MineWelcomeTableViewController::viewDidAppear(bool animated) {
    isViewShow_ = true;
    if (AppDelegate::shared().isLogined()) {
        queryNewMsgNumber();
    } else {
        msgCountLabel_->setHidden(true);
        myVcard_->setHidden(true);
    }
}

void MineWelcomeTableViewController::viewWillDisappear(bool animated) { setBarBackgroundAlpha(1, false); }

void MineWelcomeTableViewController::viewDidDisappear(bool animated) {
    setBarBackgroundAlpha(1, false);
    isViewShow_ = false;
}

void MineWelcomeTableViewController::willShowViewController(hv::NavigationController&, hv::ViewController& vc, bool) {
    if (&vc == this) setBarBackgroundAlpha(0, true);
    else setBarBackgroundAlpha(1, false);
}

void MineWelcomeTableViewController::setBarBackgroundAlpha(double alpha, bool translucent) {
    auto* nav = navigationController();
    if (!nav) return;
    auto& bar = nav->navigationBar();
    if (!bar.subviews().empty()) bar.subviews().front()->setAlpha(alpha);
    bar.setTranslucent(translucent);
}

void MineWelcomeTableViewController::scrollViewDidScroll(hv::ScrollView& scrollView) {
    if (&scrollView != tableView().get()) return;
    double y = scrollView.contentOffset().y;
    double alpha = y >= 0 ? std::min(1.0, y / 32) : 0;
    if (auto* nav = navigationController(); nav && !nav->navigationBar().subviews().empty())
        nav->navigationBar().subviews().front()->setAlpha(alpha);
    navigationItem().setTitle(alpha >= 1 ? "我的" : "");
    if (y <= -64) {
        // The coloured background stretches with the pull, centred.
        double width = hv::Screen::mainSize().width, h0 = headerHeight();
        double m = -y + h0, scale = m / h0;
        hv::Rect frame(-(width * scale - width) / 2, y, width * scale, m);
        if (hv::Screen::mainSize().height < 568)
            frame = hv::Rect(frame.x() - 2, frame.y(), frame.width() + 4, frame.height() + 13);
        headerImageView_->setFrame(frame);
    }
}

// ---- login state ----

void MineWelcomeTableViewController::initLoginStatus() {
    auto& app = AppDelegate::shared();
    bool in = app.isLogined();
    for (auto* v : {static_cast<hv::View*>(myVcard_.get()), static_cast<hv::View*>(userLabel_.get()),
                    static_cast<hv::View*>(loginOutBtn_.get()), static_cast<hv::View*>(loginOutCell_.get())})
        v->setHidden(!in);
    loginBtn_->setHidden(in);
    msgLabel_->setHidden(in);
    if (in) {
        User user = User::stored().value_or(User{});
        userLabel_->setTitle(hv::format("%@-%@", user.userNo, user.userName));
        photoPlace_ = user.empSex == "1" ? "man.png" : "woman.png";
        // Without a portrait the stand-in shows and nothing is asked (the folder itself
        // would be refused).
        headImageUrl_ = user.portraitPath.empty()
                            ? std::string()
                            : MixUtil::appendPathComponent(app.baseUrlStr, app.baseDownLoadPathStr + user.portraitPath);
        userNo_ = user.userNo;
        userName_ = user.userName;
        hv::ImageLoader::shared().setImageWithURL(headImageView_, headImageUrl_, hv::Image::named(photoPlace_));
    } else {
        headImageView_->setImage(hv::Image::named("man.png"));
        hv::Rect f = loginBtn_->frame();
        loginBtn_->setFrame(hv::Rect(f.x(), buttonTop(), f.width(), f.height()));
    }
}

std::shared_ptr<hv::ViewController> MineWelcomeTableViewController::loginViewCon() { return loginGate_.screen(*this); }

void MineWelcomeTableViewController::gateWithLogin(const std::string& entry) { loginGate_.open(*this, entry); }

void MineWelcomeTableViewController::backAndSkip(LoginViewController& login) {
    if (!navigationController()) return;
    LoginGate::leave(login);
    if (loginGate_.entry() == "F") {
        performSegueWithIdentifier(kFavorSegue);
    } else if (loginGate_.entry() == "M") {
        performSegueWithIdentifier(kMessageSegue);
    } else if (loginGate_.entry() == kLeaveMsgEntry) {
        openLeaveMessages();
    } else {
        for (bool drawStrip : {false, true}) {
            std::size_t count = 0;
            const Tile* list = tiles(drawStrip, count);
            for (std::size_t i = 0; i < count; ++i)
                if (loginGate_.entry() == list[i].code) openTile(list[i]);
        }
    }
}

// ---- unread count ----

void MineWelcomeTableViewController::queryNewMsgNumber() {
    ServerRequest::post(kMineUnreadPath)
        .send(this, &MineWelcomeTableViewController::unreadCountsArrived)
        .orElse([this](const hv::HttpError& error) {
            ErrorMessage::showError(error, false, this);
            // A 550 ended the session: the page shows nobody's counts and the login again.
            if (AppDelegate::shared().isLogined()) return;
            forgetUnreadCounts();
            initLoginStatus();
        });
}

void MineWelcomeTableViewController::unreadCountsArrived(const hv::Json& answer) {
    const hv::Json* counts = hv::jsonFind(answer, "typeMessageCount");
    auto badge = unreadBadgeText(counts ? *counts : hv::Json());
    auto* nav = navigationController();
    UnreadBadge::apply(counts, nav ? &nav->tabBarItem() : nullptr);
    msgCountLabel_->setText(badge.value_or(""));
    msgCountLabel_->setHidden(!badge);
}

void MineWelcomeTableViewController::receiveMsg(const hv::Notification& notification) {
    if (!isViewShow_) return;
    long long count = hv::jsonInt(notification.userInfo, "unReadedMsgNum");
    msgCountLabel_->setHidden(false);
    if (count >= 1) msgCountLabel_->setText(std::to_string(count));
    else if (msgCountLabel_->text().empty()) msgCountLabel_->setText("!");
}

// ---- logout ----

void MineWelcomeTableViewController::loginOut() {
    // The phone ends the session whatever the server says. This page is the Mine tab's
    // root, so it is there when the answer comes.
    ServerRequest::get(kLogoutPath)
        .needsNetwork()
        .busy("登出中，請稍候。。。")
        .loginOnExpiry()
        .send(this,
              [this](const hv::Json&) {
                  endSession();
                  forgetUnreadCounts();
                  initLoginStatus();
              })
        .orElse([this](const hv::HttpError& error) {
            endSession();
            forgetUnreadCounts();
            ErrorMessage::showError(error, true, this);
        });
}

void MineWelcomeTableViewController::endSession() {
    auto& delegate = AppDelegate::shared();
    delegate.logOutLocally();
    delegate.needReLoadAnnounceMenu = true;
}

void MineWelcomeTableViewController::forgetUnreadCounts() {
    // The counts were the user's who left: nobody's are shown now.
    auto* nav = navigationController();
    UnreadBadge::apply(nullptr, nav ? &nav->tabBarItem() : nullptr);
    msgCountLabel_->setText("");
    msgCountLabel_->setHidden(true);
}

// ---- entries ----

bool MineWelcomeTableViewController::shouldPerformSegueWithIdentifier(const std::string& identifier, const std::any&) {
    if (AppDelegate::shared().isLogined()) return true;
    if (identifier == kFavorSegue) {
        gateWithLogin("F");
        return false;
    }
    if (identifier == kMessageSegue) {
        gateWithLogin("M");
        return false;
    }
    return true;
}

void MineWelcomeTableViewController::pushNew(const std::string& identifier, const std::string& title,
                                            const hv::Json& values) {
    Navigator::push(*this, kStoryboard, identifier, values, [&](hv::ViewController& vc) {
        if (!title.empty()) vc.setTitle(title);
    });
}

void MineWelcomeTableViewController::photoTapped() {
    if (AppDelegate::shared().isLogined()) performSegueWithIdentifier(kUserInfoSegue);
    else MixUtil::showError("請先登陸！");
}

void MineWelcomeTableViewController::headerImgViewTap() {
    if (AppDelegate::shared().isLogined()) pushNew("userInfoTVC");
    else loginClick();
}

void MineWelcomeTableViewController::loginClick() { pushNew(LoginViewController::kIdentifier); }

void MineWelcomeTableViewController::userLabelClick() { pushNew("userInfoTVC"); }

void MineWelcomeTableViewController::myVcardClick() {
    if (!AppDelegate::shared().isLogined()) {
        MixUtil::showError("您還沒有登陸哦～");
        return;
    }
    pushNew("MyQRCodeController", "", hv::Json{{"userNo", userNo_}, {"userName", userName_},
                                            {"headImageUrl", headImageUrl_}, {"photoPlace", photoPlace_}});
}

void MineWelcomeTableViewController::openLeaveMessages() { pushNew("myLeaveMsg", "我的留言"); }

void MineWelcomeTableViewController::openTile(const Tile& tile) {
    // The list's state is handed over at its creation ("tag" for orders, "stateTag"
    // for draws); the list queries its first page with it each time it shows.
    (tile.order ? myOrderCon_ : myTreasureCon_) =
        Navigator::push(*this, kStoryboard, tile.order ? "myOrders" : "myTreasure",
                        hv::Json{{tile.order ? "tag" : "stateTag", tile.state}}, [&](hv::ViewController& list) {
                            if (tile.order) list.navigationItem().setTitle(tile.title);
                        });
}

// ---- table ----

hv::TableViewCellPtr MineWelcomeTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 4) return loginOutCell_;
    static const char* const kRows[] = {"消息中心", "我的收藏", "我的留言", "設置"};
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "mineRow");
    cell->textLabel()->setText(kRows[path.section]);
    cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    if (path.section == 0) {
        msgCountLabel_->removeFromSuperview();
        msgCountLabel_->setFrame(hv::Rect(hv::Screen::mainSize().width - 70, 12, 20, 20));
        cell->contentView()->addSubview(msgCountLabel_);
    }
    return cell;
}

std::optional<double> MineWelcomeTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.section == 4 ? 60.0 : 44.0;
}

std::optional<double> MineWelcomeTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 0 && isSmallPhone() ? 30.0 : 15.0;
}

hv::ViewPtr MineWelcomeTableViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    auto view = std::make_shared<hv::View>();
    view->setBackgroundColor(MixUtil::colorFromHexRGB("f2f2f2"));
    return view;
}

void MineWelcomeTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    switch (path.section) {
        case 0: triggerSegueWithIdentifier(kMessageSegue); break;
        case 1: triggerSegueWithIdentifier(kFavorSegue); break;
        case 2:
            // The row writes its own entry code, so that the resume after login opens
            // the leave messages and never an entry chosen earlier.
            if (AppDelegate::shared().isLogined()) openLeaveMessages();
            else gateWithLogin(kLeaveMsgEntry);
            break;
        case 3: triggerSegueWithIdentifier(kSettingSegue); break;
        default: break;
    }
}

// ---- strips ----

const MineWelcomeTableViewController::Tile* MineWelcomeTableViewController::tiles(bool drawStrip, std::size_t& count) {
    static const MineWelcomeTableViewController::Tile kOrders[] = {
        {"待付款", "forPay", "MO1", true, "1", "待付款"},
        {"待消費", "forConsume", "MO2", true, "2", "待使用"},
        {"待評價", "forComment", "MO3", true, "3", "待評價"},
        {"退款", "forReturn", "MO4", true, "5", "退款"},
    };
    static const MineWelcomeTableViewController::Tile kDraws[] = {
        {"正在進行", "onGoing", "MT1", false, "2", ""},
        {"已經揭曉", "haveExposed", "MT2", false, "3", ""},
    };
    count = drawStrip ? std::size(kDraws) : std::size(kOrders);
    return drawStrip ? kDraws : kOrders;
}

std::size_t MineWelcomeTableViewController::numberOfItemsInSection(hv::CollectionView& collectionView, std::size_t) {
    std::size_t count = 0;
    tiles(&collectionView == cv2_.get(), count);
    return count;
}

hv::CollectionViewCellPtr MineWelcomeTableViewController::cellForItemAtIndexPath(hv::CollectionView& collectionView,
                                                                                 hv::IndexPath path) {
    std::size_t count = 0;
    const Tile* list = tiles(&collectionView == cv2_.get(), count);
    auto cell = MineCollectionViewCell::MineCollectionViewCellWithCollectionView(collectionView, path);
    if (!cell || path.item() >= count) return cell;
    cell->nameLabel()->setText(list[path.item()].name);
    cell->imgView()->setImage(hv::Image::named(list[path.item()].image));
    return cell;
}

void MineWelcomeTableViewController::didSelectItemAtIndexPath(hv::CollectionView& collectionView, hv::IndexPath path) {
    collectionView.deselectItemAtIndexPath(path, false);
    std::size_t count = 0;
    const Tile* list = tiles(&collectionView == cv2_.get(), count);
    if (path.item() >= count) return;
    if (AppDelegate::shared().isLogined()) openTile(list[path.item()]);
    else gateWithLogin(list[path.item()].code);
}
