/*
 * Lays out one comment as a table row whose views are built once and refilled for each comment.
 * The host asks heightFor for the row's height, and loadData places the views with the same
 * textHeight and kFixedHeight, so the two must change together. The row is also the data source
 * and delegate of its own picture strip. The strip reads the stored comment_, while the labels are
 * written from loadData's argument, so setComment has to come first with the same comment.
 */
#include "mall/ware/CommentRow.h"

#include <algorithm>

#include "core/DownloadAddress.h"
#include "core/ServerDate.h"
#include "core/records/ImgInfo.h"
#include "mall/goods/ShopLabels.h"
#include "mall/ware/PictureItemCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "ui/controls/StarRatingView.h"

namespace {
constexpr double kTextTop = 56;
constexpr double kStripGap = 4;
// The text's top (56), the gap (4) and the strip (50) make 110; the remaining 4 stay free below
// the strip.
constexpr double kFixedHeight = 98 + 16;
constexpr double kReplyGap = 8;
}  // namespace

CommentRow::CommentRow() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    const double w = hv::Screen::mainSize().width;
    personImgView_ = std::make_shared<hv::ImageView>(hv::Rect(8, 8, 40, 40));
    userNoLabel_ = shopLabel(hv::Rect(56, 8, w / 2 - 56, 18), 14, hv::Color::black());
    starView_ = std::make_shared<hv::View>(hv::Rect(56, 32, 75, 15));
    createDateLabel_ = shopLabel(hv::Rect(w / 2, 8, w / 2 - 8, 18), 12, hv::Color::gray());
    createDateLabel_->setTextAlignment(hv::TextAlignment::Right);
    // The height is 0 until loadData measures the text; the reply label starts the same way.
    contentLabel_ = shopLabel(hv::Rect(8, kTextTop, w - 16, 0), kTextFontSize, hv::Color::black());
    contentLabel_->setNumberOfLines(0);
    collectionView_ = std::make_shared<hv::CollectionView>(hv::Rect(8, kTextTop + kStripGap, w - 16, PictureItemCell::kSide));
    // cellWithCollectionView asks the strip for a cell under this same identifier.
    collectionView_->registerCellFactory(PictureItemCell::kIdentifier, [] { return std::make_shared<PictureItemCell>(); });
    collectionView_->setBackgroundColor(hv::Color::white());
    replyLabel_ = shopLabel(hv::Rect(8, kTextTop, w - 16, 0), kTextFontSize, hv::Color::gray());
    replyLabel_->setNumberOfLines(0);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{personImgView_, userNoLabel_, starView_, createDateLabel_,
                                                                    contentLabel_, collectionView_, replyLabel_})
        contentView()->addSubview(v);
}

std::shared_ptr<CommentRow> CommentRow::commentRowWithTableView(hv::TableView& table) {
    // The cast gives null both when the table has no row to reuse and when the row is of another
    // type, and either way a new row is made.
    auto cell = std::dynamic_pointer_cast<CommentRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<CommentRow>();
}

double CommentRow::textHeight(const std::string& text, double fontSize) {
    const auto screen = hv::Screen::mainSize();
    const double height =
        hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(fontSize), screen.width - 16).height;
    return std::min(height, screen.height);
}

double CommentRow::heightFor(const WareComment& comment, double contentFontSize) {
    double height = textHeight(comment.commentContent, contentFontSize) + kFixedHeight;
    // The extra 8 is the space left below the reply. With a text 34 high and a reply 17 high the
    // row is 34 + 114 + 17 + 8 = 173.
    if (!comment.reply.empty()) height += textHeight(comment.reply, kTextFontSize) + kReplyGap;
    return height;
}

void CommentRow::loadData(const WareComment& comment) {
    const double w = hv::Screen::mainSize().width;
    userNoLabel_->setText(comment.userNo);
    // The server's own time, shown as written with a blank for the "T".
    createDateLabel_->setText(ServerDate::reformat(comment.createDate, "yyyy-MM-dd HH:mm:ss"));

    // A reused row still holds the stars of its last comment, and new ones would pile up on them.
    // The loop runs over a copy of the list because removing a view changes the original.
    for (const auto& old : std::vector<hv::ViewPtr>(starView_->subviews())) old->removeFromSuperview();
    auto stars = std::make_shared<StarRatingView>(hv::Rect(0, 0, 75, 15));
    stars->setTouchable(false);
    // A comment without a grade shows as 0 stars.
    stars->setScore(comment.fiveStarGrade.value_or(0));
    starView_->addSubview(stars);

    const double contentHeight = textHeight(comment.commentContent, kTextFontSize);
    contentLabel_->setText(comment.commentContent);
    contentLabel_->setFrame(hv::Rect(8, kTextTop, w - 16, contentHeight));
    // The strip follows the text: with a text 34 high it starts at 56 + 34 + 4 = 94 and ends at
    // 144.
    collectionView_->setFrame(hv::Rect(8, kTextTop + contentHeight + kStripGap, w - 16, PictureItemCell::kSide));

    const double replyHeight = comment.reply.empty() ? 0 : textHeight(comment.reply, kTextFontSize);
    replyLabel_->setText(comment.reply.empty() ? std::string() : "商家回復:" + comment.reply);
    // Hidden and emptied without a reply, so a reused row does not keep the last shop's answer.
    replyLabel_->setHidden(comment.reply.empty());
    // With a text 34 high the reply starts at 148, which is 4 below the strip's end.
    replyLabel_->setFrame(hv::Rect(8, contentHeight + kFixedHeight, w - 16, replyHeight));

    // shared_from_this needs a shared_ptr that already owns the row, so this cannot move into the
    // constructor. The strip gets weak pointers because the row owns the strip, and strong ones
    // would form a cycle.
    auto self = std::static_pointer_cast<CommentRow>(shared_from_this());
    collectionView_->setDataSource(std::weak_ptr<hv::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<hv::CollectionViewDelegate>(self));
    // Makes a reused row ask again for its pictures, now from the new comment_.
    collectionView_->reloadData();

    auto placeholder = hv::Image::named("placeholder");
    // The placeholder is set even without a portrait, since a reused row would otherwise keep the
    // last writer's face.
    if (comment.portraitPath.empty()) personImgView_->setImage(placeholder);
    else hv::ImageLoader::shared().setImageWithURL(personImgView_, DownloadAddress::of(comment.portraitPath), placeholder);
}

std::size_t CommentRow::numberOfItemsInSection(hv::CollectionView&, std::size_t) {
    // Picture data that is not a list, such as null, gives an empty strip.
    return comment_.imgInfoCommets.is_array() ? comment_.imgInfoCommets.size() : 0;
}

hv::CollectionViewCellPtr CommentRow::cellForItemAtIndexPath(hv::CollectionView& strip, hv::IndexPath path) {
    auto cell = PictureItemCell::cellWithCollectionView(strip, path);
    std::string url;
    // The index is checked again here, so a path beyond the current list gives a cell with the
    // placeholder instead of a read past the end.
    if (comment_.imgInfoCommets.is_array() && path.item() < comment_.imgInfoCommets.size()) {
        const auto picture = hv::recordFromJson<ImgInfo>(comment_.imgInfoCommets[path.item()]);
        if (!picture.imgUrl.empty()) url = picture.fullImgUrl();
    }
    cell->loadData(url);
    return cell;
}

std::optional<hv::Size> CommentRow::sizeForItemAtIndexPath(hv::CollectionView&, hv::IndexPath) {
    return hv::Size{PictureItemCell::kSide, PictureItemCell::kSide};
}

std::optional<hv::EdgeInsets> CommentRow::insetForSectionAtIndex(hv::CollectionView&, std::size_t) {
    return hv::EdgeInsets{0, 0, 0, 0};
}
