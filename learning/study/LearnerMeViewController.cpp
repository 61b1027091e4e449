/*
 * Shows the learner's own page: a header, links to other pages, cache size and version, and the
 * logout button. The rows are built once and kept in sections_, from which the table's questions
 * are answered, and a tap is recognised by comparing cells rather than positions. Each appearance
 * refreshes the page from the app's login flag; when logged in, the header is filled once the
 * server's answer arrives. Logout goes to the server first, and on its success the local session
 * is dropped and the login opened; a login that succeeds fetches the learner again.
 */
#include "learning/study/LearnerMeViewController.h"

#include "core/AppDelegate.h"
#include "core/DownloadAddress.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "learning/LearningBoard.h"
#include "learning/study/LearnerProfileViewController.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {

// The portrait's 60 plus 15 above and below it.
constexpr double kHeadHeight = 90;

// The right edge is at 360, the same as that of the logout button.
std::shared_ptr<hv::Label> valueLabel(hv::TableViewCell& cell) {
    auto label = std::make_shared<hv::Label>(hv::Rect(170, 12, 190, 20));
    label->setTextAlignment(hv::TextAlignment::Right);
    label->setTextColor(hv::Color::gray());
    cell.contentView()->addSubview(label);
    return label;
}

}  // namespace

LearnerMeViewController::LearnerMeViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {}

// The identifier is empty because these rows are not dequeued: the page keeps each one and hands
// out the same cell again.
std::shared_ptr<hv::TableViewCell> LearnerMeViewController::linkRow(const std::string& title) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    cell->textLabel()->setText(title);
    cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void LearnerMeViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("我");
    headCell_ = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    userImageView = std::make_shared<hv::ImageView>(hv::Rect(15, 15, 60, 60));
    userImageView->setAccessibilityLabel("頭像");
    userNameLabel = std::make_shared<hv::Label>(hv::Rect(90, 20, 250, 22));
    userNoLabel = std::make_shared<hv::Label>(hv::Rect(90, 50, 250, 18));
    userNoLabel->setFont(hv::Font::systemFontOfSize(13));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{userImageView, userNameLabel, userNoLabel})
        headCell_->contentView()->addSubview(v);

    favoriteCell_ = linkRow("我的收藏");
    profileCell_ = linkRow("個人資料");
    rankCell_ = linkRow("學霸排行");
    downloadCell_ = linkRow("我的下載");
    recordCell_ = linkRow("學習記錄");
    auto cacheCell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    cacheCell->textLabel()->setText("文檔緩存");
    cacheLabel = valueLabel(*cacheCell);
    auto versionCell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    versionLabel = valueLabel(*versionCell);
    versionCell->textLabel()->setText("版本");
    auto logoutCell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    loginBtn = std::make_shared<hv::Button>();
    loginBtn->setFrame(hv::Rect(15, 4, 345, 36));
    loginBtn->setTitle("退出登錄");
    loginBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { loginOutClick(); }));
    logoutCell->contentView()->addSubview(loginBtn);
    // Rows 2 and 3 of the links are the rankings and the downloads.
    sections_ = {{headCell_},
                 {favoriteCell_, profileCell_, rankCell_, downloadCell_, recordCell_},
                 {cacheCell, versionCell},
                 {logoutCell}};
}

void LearnerMeViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Half the width turns the square portrait into a circle: 60 wide gives a radius of 30.
    // Clipping is needed for the picture itself to be cut to it.
    userImageView->setCornerRadius(userImageView->frame().size.width / 2);
    userImageView->setClipsToBounds(true);
    // Measured again at each appearance, as documents may have been downloaded or removed since
    // the last one.
    cacheLabel->setText(cacheText());
    versionLabel->setText("當前版本V" + AppDelegate::shortVersion());
    setUpPageDisPlay(AppDelegate::shared().isLogined());
}

std::string LearnerMeViewController::cacheText() {
    const std::string folder = MixUtil::appendPathComponent(MixUtil::getDocumentDirectory(), "resources/download/");
    return MixUtil::megabytesText(MixUtil::folderSizeAtPath(folder)) + " M";
}

// Logged out, the page is reset at once, and the app's flag and the kept learner with it. Logged
// in, nothing changes here except that the learner is asked for: the header keeps what it showed
// until userArrived fills it.
void LearnerMeViewController::setUpPageDisPlay(bool loggedIn) {
    if (!loggedIn) {
        userImageView->setImage(hv::Image::named("man.png"));
        userNameLabel->setText("尚未登錄");
        userNoLabel->setText(" ");
        AppDelegate::shared().setLogined(false);
        loginFlag_ = false;
        userInfo_.reset();
        loginBtn->setHidden(true);
        return;
    }
    ServerRequest::get(kUserInfoPath).plain().withToken(true).loginOnExpiry().send(this, &LearnerMeViewController::userArrived);
}

// An answer without "userBean" is taken as a User with its default values, and the page still
// counts as logged in. The learner is kept in userInfo_ for the profile page.
void LearnerMeViewController::userArrived(const hv::Json& answer) {
    const hv::Json* bean = hv::jsonFind(answer, "userBean");
    auto user = std::make_shared<User>(bean ? hv::recordFromJson<User>(*bean) : User{});
    userInfo_ = user;
    auto placeholder = hv::Image::named(user->empSex == "1" ? "man.png" : "woman.png");
    hv::ImageLoader::shared().setImageWithURL(userImageView, DownloadAddress::of(user->portraitPath), placeholder);
    userNameLabel->setText(user->userName);
    userNoLabel->setText("工號：" + user->userNo);
    AppDelegate::shared().setLogined(true);
    loginFlag_ = true;
    loginBtn->setHidden(false);
}

// Decides whether a link that needs a login may open. An identifier other than the three known
// ones is refused without a message; for a known one the refusal is shown if nobody is logged in.
// The rankings and the downloads do not pass through here.
bool LearnerMeViewController::shouldPerformSegueWithIdentifier(const std::string& identifier, const std::any&) {
    const char* refusal = nullptr;
    if (identifier == kFavoriteSegue) refusal = "請登錄後再查看收藏！";
    else if (identifier == kUserInfoSegue) refusal = "尚未登錄！";
    else if (identifier == kStudyRecordSegue) refusal = "請登錄後再查看學習記錄！";
    else return false;
    if (AppDelegate::shared().isLogined()) return true;
    MixUtil::showError(refusal);
    return false;
}

std::size_t LearnerMeViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // at() throws for a section that does not exist, so the section count given to the table must
    // come from sections_ too.
    return sections_.at(section).size();
}

hv::TableViewCellPtr LearnerMeViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return sections_.at(path.section).at(path.row);
}

std::optional<double> LearnerMeViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.section == 0 ? kHeadHeight : 44;
}

// The header, cache, version and logout rows match none of the branches: a tap on them is just
// deselected, and logging out is left to the button inside its row.
void LearnerMeViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    auto cell = sections_.at(path.section).at(path.row);
    if (cell == favoriteCell_) {
        if (shouldPerformSegueWithIdentifier(kFavoriteSegue, {}))
            Navigator::push(*this, LearningBoard::kStoryboard, LearningBoard::kFavorites);
    } else if (cell == profileCell_) {
        if (!shouldPerformSegueWithIdentifier(kUserInfoSegue, {})) return;
        // The header's learner, once it came; else the one stored at login.
        auto user = userInfo_ ? userInfo_ : std::make_shared<User>(User::stored().value_or(User{}));
        // Kept, so that the next visit to the profile gets the same object, until a new answer
        // replaces it or the logged-out display clears it.
        userInfo_ = user;
        Navigator::push<LearnerProfileViewController>(*this, LearningBoard::kStoryboard, LearningBoard::kProfile,
                                                      [&](LearnerProfileViewController& page) { page.setUserInfo(user); });
    } else if (cell == recordCell_) {
        if (shouldPerformSegueWithIdentifier(kStudyRecordSegue, {}))
            Navigator::push(*this, LearningBoard::kStoryboard, LearningBoard::kStudyRecords);
    } else if (cell == rankCell_) {
        Navigator::push(*this, LearningBoard::kStoryboard, LearningBoard::kRankings);
    } else if (cell == downloadCell_) {
        // The downloads page is made on the first tap and kept, so coming back to it finds it as
        // it was left. It is pushed just when it is on no navigation stack, since a page cannot be
        // on a stack twice.
        if (!downloads_) downloads_ = Navigator::make(LearningBoard::kDirect, LearningBoard::kDownloads);
        if (downloads_ && navigationController() && !downloads_->navigationController())
            navigationController()->pushViewController(downloads_, true);
    }
}

// ---- logout -----------------------------------------------------------------------------------

void LearnerMeViewController::loginOutClick() {
    // Nothing local changes yet: the session is dropped in loggedOut, so a request that fails
    // leaves the learner logged in and shows the error.
    ServerRequest::post(kLogoutPath)
        .plain()
        .withToken(true)
        .needsNetwork()
        .send(this, &LearnerMeViewController::loggedOut)
        .orElse([this](const hv::HttpError& error) { ErrorMessage::showError(error, false, this); });
}

void LearnerMeViewController::loggedOut(const hv::Json& answer) {
    const hv::Json* success = hv::jsonFind(answer, "logoutSuccess");
    // Success must be the JSON boolean true. A missing field, false or the text "true" shows the
    // failure and leaves the session as it is.
    if (!success || !success->is_boolean() || !success->get<bool>()) return MixUtil::showError("登出失敗！");
    // Leaving the learning site leaves the app's session too: token, user and flag go.
    AppDelegate::shared().logOutLocally();
    // Clears the header and hides the logout button before the login covers the page, so going
    // back from there shows it logged out.
    setUpPageDisPlay(false);
    // The login goes on this page's stack, so its back button leaves it for this page,
    // logged out; a fresh one each time, as the last may hold the previous person's typing.
    loginGate_.renew();
    loginGate_.open(*this, {});
}

// Takes the login off the screen first, then brings this page up to date.
void LearnerMeViewController::backAndSkip(LoginViewController& login) {
    LoginGate::leave(login);
    loginSuccess();
}

void LearnerMeViewController::loginSuccess() {
    hv::Application::shared().setStatusBarStyle(hv::Application::StatusBarStyle::LightContent);
    // Set before the page is refreshed, because viewWillAppear and the link checks read this flag.
    AppDelegate::shared().setLogined(true);
    // The login itself already said "登陸成功！".
    setUpPageDisPlay(true);
}
