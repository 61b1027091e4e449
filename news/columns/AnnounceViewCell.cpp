/*
 * Fills and lays out one announcement row. Rows are reused, so setHtmlDoc sets picture,
 * visibility, text and leading constants anew for each announcement, then has layoutSubviews turn
 * those constants into frames. The picture comes from the cache file when it is there; otherwise a
 * placeholder stands in while a download may run, and the awaited path decides whether its result
 * still belongs to the row.
 */
#include "news/columns/AnnounceViewCell.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "core/records/HtmlDoc.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {

// The address's path without scheme, host, query and trailing slashes.
std::string announceCellPath(const std::string& address) {
    // The query goes first, so a slash or "://" inside it cannot be taken for part of the path. A
    // host followed by /a/b.png?x=1 ends up as a/b.png.
    std::string path = address.substr(0, address.find_first_of("?#"));
    if (auto scheme = path.find("://"); scheme != std::string::npos) {
        // Searching past the three characters of "://" finds the slash that ends the host; an
        // address with a host alone has an empty path.
        auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    return path;
}

std::string announceCellFileName(const std::string& address) {
    std::string path = announceCellPath(address);
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AnnounceViewCell::AnnounceViewCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    // The picture ends at x 107, ten short of kLeadingWithPicture, and at y 69, which leaves eight
    // below it in a row of 77.
    headerImageView = std::make_shared<hv::ImageView>(hv::Rect(10, 8, 97, 61));
    headerImageView->setCornerRadius(5);
    headerImageView->setClipsToBounds(true);
    announceTitleLabel = std::make_shared<hv::Label>();
    announceTitleLabel->setFont(hv::Font::systemFontOfSize(15));
    announceDetailLabel = std::make_shared<hv::Label>();
    announceDetailLabel->setFont(hv::Font::systemFontOfSize(12));
    announceDetailLabel->setTextColor(hv::Color::gray());
    pubTimeLabel = std::make_shared<hv::Label>();
    pubTimeLabel->setFont(hv::Font::systemFontOfSize(11));
    pubTimeLabel->setTextColor(hv::Color::gray());
    for (const auto& v : std::initializer_list<hv::ViewPtr>{headerImageView, announceTitleLabel, announceDetailLabel,
                                                              pubTimeLabel})
        contentView()->addSubview(v);
    // Gives the labels frames at once, for hosts that fill the outlets without setHtmlDoc.
    layoutSubviews();
}

std::shared_ptr<AnnounceViewCell> AnnounceViewCell::AnnounceViewCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<AnnounceViewCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    // The cast gives null both for an empty queue and for a row of another type; either way a new
    // row is made.
    return cell ? cell : std::make_shared<AnnounceViewCell>();
}

void AnnounceViewCell::layoutSubviews() {
    double w = hv::Screen::bounds().size.width;
    double title = titleLableLeadingConstraint.constant(), detail = detaillabelLeadingConstraint.constant();
    // The width comes from the screen, not the row: at 375 the title gets 248 beside a picture and
    // 355 without one.
    announceTitleLabel->setFrame(hv::Rect(title, 6, w - title - 10, 20));
    announceDetailLabel->setFrame(hv::Rect(detail, 28, w - detail - 10, 28));
    pubTimeLabel->setFrame(hv::Rect(detail, 56, w - detail - 10, 16));
}

void AnnounceViewCell::setHtmlDoc(const HtmlDoc& doc) {
    const std::string name = announceCellFileName(doc.smallImgUrl);
    // Cleared before the branches, so a download begun for the previous announcement finds no
    // match even if this one has no picture.
    awaitedFile_.clear();
    // A dot in the last path segment marks a picture: a/b.png has one, while an empty address or
    // a.b/c does not.
    if (name.find('.') != std::string::npos) {
        headerImageView->setHidden(false);
        titleLableLeadingConstraint.setConstant(kLeadingWithPicture);
        detaillabelLeadingConstraint.setConstant(kLeadingWithPicture);
        auto& app = AppDelegate::shared();
        // Kept under the picture's whole path: pictures of one name in two folders
        // are two pictures.
        auto file = MixUtil::cachePathFor(app.cacheDirectory, "s/" + announceCellPath(doc.smallImgUrl));
        if (!file) {
            headerImageView->setImage(hv::Image::named("placeholder"));
        } else if (MixUtil::isNeedDownLoad(*file)) {
            headerImageView->setImage(hv::Image::named("placeholder"));
            // With isNoImage on, a status below 2 leaves the placeholder in place; with it off,
            // the status does not matter here.
            if (!(app.isNoImage() && app.netWorkStatus < 2)) {
                awaitedFile_ = *file;
                std::string path = *file;
                MixUtil::downLoadFile(
                    doc.fullSmallImgUrl(), path,
                    hv::guarded(this, [this, path] {
                        // If the row went from picture A to picture B, A's completion sees B's
                        // path here and leaves the image alone.
                        if (awaitedFile_ == path) headerImageView->setImage(hv::Image::fromFile(path));
                    }),
                    [] { hv::Log::line("文件下載失敗!"); });
            }
        } else {
            headerImageView->setImage(hv::Image::fromFile(*file));
        }
    } else {
        headerImageView->setHidden(true);
        titleLableLeadingConstraint.setConstant(kLeadingWithoutPicture);
        detaillabelLeadingConstraint.setConstant(kLeadingWithoutPicture);
    }
    // Has to follow both branches, as the frames are computed from the constants they set.
    layoutSubviews();
    announceTitleLabel->setText(doc.htmlTitle);
    announceDetailLabel->setText(doc.roundup);
    pubTimeLabel->setText(ServerDate::reformat(doc.createDate, "MM-dd HH:mm:ss"));
}
