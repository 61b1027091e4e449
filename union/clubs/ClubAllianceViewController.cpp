/*
 * Fills a grid of clubs and an announcement button from two server requests. viewDidLoad builds
 * the views before viewWillAppear sends the requests, because the answer handlers write straight
 * into those views. Neither request waits for the other: one answer replaces allInfo_, which the
 * grid's callbacks read by item index, and the other sets myDoc_, which the button opens. A tap
 * passes a club's id, or the announcement as JSON, to the next screen.
 */
#include "union/clubs/ClubAllianceViewController.h"

#include "core/AppConfig.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/menus/ServiceTileCell.h"
#include "union/clubs/ClubDetailViewController.h"

namespace {

// Height of the strip above the grid. The button keeps 4 points free above and below, so it is 44
// - 8 = 36 high.
constexpr double kAnnouncementHeight = 44;

}  // namespace

std::string ClubAllianceViewController::logoAddress(const std::string& logoUrl) {
    return MixUtil::appendPathComponent(AppConfig::shared().clubLogoHost + "/vlhb/resources/download", logoUrl);
}

void ClubAllianceViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("社團聯盟");
    view()->setBackgroundColor(hv::Color::white());
    const auto size = hv::Screen::mainSize();
    // Off until the announcement has arrived: there is nothing to open before.
    announcementButton_ = hv::Button::buttonWithType(hv::Button::Type::System);
    announcementButton_->setFrame(hv::Rect(15, 4, size.width - 30, kAnnouncementHeight - 8));
    announcementButton_->setTitle(std::string("社團聯盟公告"));
    announcementButton_->setEnabled(false);
    announcementButton_->addTarget(hv::ControlEvent::TouchUpInside,
                                   hv::guarded(this, [this](hv::Control&) { openAnnouncement(); }));
    view()->addSubview(announcementButton_);

    hv::CollectionViewFlowLayout layout;
    layout.minimumLineSpacing = 15;
    layout.minimumInteritemSpacing = 30;
    layout.sectionInset = {10, 28, 10, 28};
    // The grid fills the screen below the strip, less 64 points: on a screen 667 high it starts at
    // 44 and is 667 - 64 - 44 = 559 high.
    aCollectionView_ = std::make_shared<hv::CollectionView>(
        hv::Rect(0, kAnnouncementHeight, size.width, size.height - 64 - kAnnouncementHeight), layout);
    aCollectionView_->setBackgroundColor(hv::Color::white());
    aCollectionView_->registerNib(ServiceTileCell::kNibName, ServiceTileCell::kNibName);
    // This controller owns the grid, so the grid gets only weak references back; strong ones would
    // keep both alive.
    aCollectionView_->setDataSource(std::weak_ptr<hv::CollectionViewDataSource>(hv::sharedFrom(this)));
    aCollectionView_->setDelegate(std::weak_ptr<hv::CollectionViewDelegate>(hv::sharedFrom(this)));
    view()->addSubview(aCollectionView_);
}

void ClubAllianceViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    queryAllUnions();
    queryAnnounceById();
}

void ClubAllianceViewController::queryAllUnions() {
    ServerRequest::post(kListPath).loginOnExpiry().send(this, &ClubAllianceViewController::clubsArrived);
}

void ClubAllianceViewController::queryAnnounceById() {
    ServerRequest::post(kAnnouncementPath)
        .params(hv::Json{{"id", kAnnouncementId}})
        .loginOnExpiry()
        .send(this, &ClubAllianceViewController::announcementArrived);
}

void ClubAllianceViewController::clubsArrived(const hv::Json& answer) {
    // The list is replaced before the reload, since the reload makes the grid ask for the new
    // count and cells.
    allInfo_ = hv::recordsAt<ClubRecord>(answer, "unionInfoList");
    aCollectionView_->reloadData();
}

void ClubAllianceViewController::announcementArrived(const hv::Json& answer) {
    const hv::Json* doc = hv::jsonFind(answer, "announcement");
    // An answer without an announcement object changes nothing: a document from an earlier answer
    // stays, and its button stays on.
    if (!doc || !doc->is_object()) return;
    myDoc_ = hv::recordFromJson<HtmlDoc>(*doc);
    announcementButton_->setEnabled(true);
}

void ClubAllianceViewController::openAnnouncement() {
    if (!myDoc_) return;
    Navigator::push(*this, "Announcement", "DetailViewController", hv::Json{{"htmDoc", hv::recordToJson(*myDoc_)}});
}

// Cells are reused, so the name, badge and picture are set each time, or a tile could show what an
// earlier club left in it. The index is checked first because it may no longer fit the current
// list.
hv::CollectionViewCellPtr ClubAllianceViewController::cellForItemAtIndexPath(hv::CollectionView& view,
                                                                            hv::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<ServiceTileCell>(
        view.dequeueReusableCellWithReuseIdentifier(ServiceTileCell::kNibName, path));
    if (!cell || path.item() >= allInfo_.size()) return cell;
    const ClubRecord& club = allInfo_[path.item()];
    cell->nameLabel->setNumberOfLines(0);
    cell->nameLabel->setText(club.unionName.value_or(""));
    cell->badgeLabel->setHidden(true);
    // A club without a logo keeps the placeholder: there is no address to ask.
    if (club.logoUrl && !club.logoUrl->empty())
        hv::ImageLoader::shared().setImageWithURL(cell->imgView, logoAddress(*club.logoUrl),
                                                  hv::Image::named("placeholder"));
    else
        cell->imgView->setImage(hv::Image::named("placeholder"));
    return cell;
}

std::optional<hv::Size> ClubAllianceViewController::sizeForItemAtIndexPath(hv::CollectionView&, hv::IndexPath) {
    const double w = (hv::Screen::mainSize().width - 56 - 30) / 3;
    return hv::Size{w, w + 45};
}

void ClubAllianceViewController::didSelectItemAtIndexPath(hv::CollectionView&, hv::IndexPath path) {
    if (path.item() >= allInfo_.size()) return;
    const auto id = allInfo_[path.item()].unionInfoId;
    // The id is a local captured by reference, so this setup has to run before push returns. A
    // club without an id still opens the page, which then sends no query.
    Navigator::push<ClubDetailViewController>(*this, kStoryboard, ClubDetailViewController::kIdentifier,
                                              [&](ClubDetailViewController& detail) { detail.setUnionInfoId(id); });
}
