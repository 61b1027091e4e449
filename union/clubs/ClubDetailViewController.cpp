/*
 * Shows one club and renews it from the server at each appearance. The id has to be set before the
 * page appears, because viewWillAppear queries with it. The answer is stored in aUnion_ and goes
 * through setupWithUnion, which writes the labels, pictures and join button, then calls
 * layoutBelowPicture, since the introduction's length moves what lies under it. joinUnion hands a
 * copy of aUnion_ to the form, so nothing the form changes reaches this page's record.
 */
#include "union/clubs/ClubDetailViewController.h"

#include "core/DownloadAddress.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"
#include "union/clubs/ClubJoinButton.h"
#include "union/clubs/ClubJoinFormViewController.h"
#include "ui/controls/PictureNames.h"

namespace {

// Both the panel's height and the distance it slides, so one tap moves it by exactly its own
// height.
constexpr double kPanelHeight = 100;
constexpr double kPanelSeconds = 0.8;

std::shared_ptr<hv::Label> whiteLabel(hv::Rect frame, double size) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setTextColor(hv::Color::white());
    return label;
}

// Picks between a download and the placeholder. The placeholder is also set when a renewed club
// has lost its path, so the former picture does not stay.
void loadPicture(const std::shared_ptr<hv::ImageView>& view, const std::optional<std::string>& path,
                 const char* placeholder) {
    // Without a path there is no address: the placeholder stays.
    if (path && !path->empty())
        hv::ImageLoader::shared().setImageWithURL(view, DownloadAddress::of(*path), hv::Image::named(placeholder));
    else
        view->setImage(hv::Image::named(placeholder));
}

}  // namespace

void ClubDetailViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("社團詳情");
    view()->setBackgroundColor(hv::Color::white());
    const auto size = hv::Screen::mainSize();
    scroll_ = std::make_shared<hv::ScrollView>(view()->bounds());
    view()->addSubview(scroll_);

    // layoutBelowPicture computes the same two thirds as its top, so the two must change together.
    // On a screen 600 high the picture ends at 400 and the panel starts at 300.
    const double pictureHeight = size.height * 2 / 3;
    bgImage_ = std::make_shared<hv::ImageView>(hv::Rect(0, 0, size.width, pictureHeight));
    bgImage_->setImage(hv::Image::named("nav_bg_3"));
    bgImage_->setClipsToBounds(true);
    bgImage_->setUserInteractionEnabled(true);
    bgImage_->setAccessibilityIdentifier("社團背景");
    auto tap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { showUnionInfoOrNot(); }));
    tap->setCancelsTouchesInView(true);
    bgImage_->addGestureRecognizer(tap);
    scroll_->addSubview(bgImage_);

    infoView_ = std::make_shared<hv::View>(hv::Rect(0, pictureHeight - kPanelHeight, size.width, kPanelHeight));
    infoView_->setBackgroundColor(hv::Color::rgb(0, 0, 0, 0.3));
    logoImage_ = std::make_shared<hv::ImageView>(hv::Rect(15, 20, 60, 60));
    logoImage_->setImage(hv::Image::named("placeholder"));
    infoView_->addSubview(logoImage_);
    unionNameLabel_ = whiteLabel(hv::Rect(90, 10, size.width - 100, 26), 17);
    unionManegerLabel_ = whiteLabel(hv::Rect(90, 40, size.width - 100, 22), 14);
    phoneLabel_ = whiteLabel(hv::Rect(90, 66, size.width - 100, 22), 14);
    for (const auto& label : {unionNameLabel_, unionManegerLabel_, phoneLabel_}) infoView_->addSubview(label);
    // Over the picture, in the picture's row.
    scroll_->addSubview(infoView_);

    detailLabel_ = std::make_shared<hv::Label>();
    detailLabel_->setFont(hv::Font::systemFontOfSize(15));
    detailLabel_->setNumberOfLines(0);
    scroll_->addSubview(detailLabel_);

    // Off until the club has arrived: the join form works on the club's record.
    joinBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    joinBtn_->setTitle(std::string("加入社團"));
    joinBtn_->setEnabled(false);
    joinBtn_->setAlpha(0.4);
    joinBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { joinUnion(); }));
    scroll_->addSubview(joinBtn_);
    layoutBelowPicture();
}

// Stacks introduction and button under the picture. On a screen 600 high with a text of 60, top is
// 400, the label runs from 420 to 480, introRow is 115, the button runs from 523 to 563 and the
// content ends at 585. The font and width measured here must match the label's, or the height
// would not fit the text.
void ClubDetailViewController::layoutBelowPicture() {
    const auto size = hv::Screen::mainSize();
    const double top = size.height * 2 / 3;
    const double textHeight =
        hv::TextMetrics::sizeOfText(detailLabel_->text(), hv::Font::systemFontOfSize(15), size.width - 16).height;
    detailLabel_->setFrame(hv::Rect(8, top + 20, size.width - 16, textHeight));
    const double introRow = textHeight + 55;
    joinBtn_->setFrame(hv::Rect(40, top + introRow + 8, size.width - 80, 40));
    scroll_->setContentSize({size.width, top + introRow + 70});
}

void ClubDetailViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    queryUnionInfoById();
}

void ClubDetailViewController::queryUnionInfoById() {
    // Without an id nothing is asked, and the join button stays off.
    if (!unionInfoId_) return;
    ServerRequest::post(kDetailPath)
        .params(hv::Json{{"unionInfoId", std::to_string(*unionInfoId_)}})
        .loginOnExpiry()
        .send(this, &ClubDetailViewController::clubArrived);
}

void ClubDetailViewController::clubArrived(const hv::Json& answer) {
    const hv::Json* club = hv::jsonFind(answer, "unionInfo");
    if (!club || !club->is_object()) return;
    const bool first = !aUnion_;
    aUnion_ = hv::recordFromJson<ClubRecord>(*club);
    // Only the first club switches the button on here, and before setupWithUnion, which may switch
    // it off again: a joined club without a form number ends up disabled. Later answers leave the
    // button as it was unless the look says otherwise.
    if (first) {
        joinBtn_->setEnabled(true);
        joinBtn_->setAlpha(1.0);
    }
    setupWithUnion(*aUnion_);
}

void ClubDetailViewController::setupWithUnion(const ClubRecord& club) {
    unionNameLabel_->setText(club.unionName.value_or(""));
    unionManegerLabel_->setText(club.unionManagerEmpNo.value_or("") + "-" + club.unionManagerEmpName.value_or(""));
    phoneLabel_->setText(club.telephone.value_or(""));
    loadPicture(logoImage_, club.logoUrl, "placeholder");
    loadPicture(bgImage_, club.bgUrl, "nav_bg_3");
    bgImage_->setAccessibilityLabel(PictureNames::photoOf(club.unionName.value_or("社團")));
    const std::string intro = club.unionDesc.value_or("");
    detailLabel_->setText(intro.empty() ? "暫無相關介紹" : intro);
    const ClubJoinButton look = ClubJoinButton::lookFor(club);
    // An unset title or enabled means no change. For status "S" only the title changes, so a
    // button that was on still opens the form, which is then read-only.
    if (look.title) joinBtn_->setTitle(*look.title);
    if (look.enabled) {
        joinBtn_->setEnabled(*look.enabled);
        joinBtn_->setAlpha(*look.enabled ? 1.0 : 0.4);
    }
    layoutBelowPicture();
}

void ClubDetailViewController::joinUnion() {
    if (!aUnion_) return;
    Navigator::push<ClubJoinFormViewController>(*this, kStoryboard, kJoinIdentifier,
                                                [&](ClubJoinFormViewController& form) { form.setUnionModel(*aUnion_); });
}

void ClubDetailViewController::showUnionInfoOrNot() {
    // The direction comes from isShow_ before it flips: the first tap moves the panel down by 100,
    // the next one up again. The flag flips at once, not when the animation ends, so a tap during
    // the slide already asks for the opposite move.
    const double shift = isShow_ ? kPanelHeight : -kPanelHeight;
    isShow_ = !isShow_;
    hv::View::animate(hv::Seconds(kPanelSeconds), [this, shift] {
        auto frame = infoView_->frame();
        frame.origin.y += shift;
        infoView_->setFrame(frame);
    });
}
