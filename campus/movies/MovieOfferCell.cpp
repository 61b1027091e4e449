/*
 * Draws one film row and passes its taps on. setMovieInfo keeps a copy of the offer, fills the
 * views and stores signUpTop_, which layoutSubviews later uses to place the button under the
 * remark. heightFor works the row height out without a cell, so its constants and the layout's
 * steps have to change together. The sign-up button and the carousel both report through the weak
 * delegate, handing over the stored offer.
 */
#include "campus/movies/MovieOfferCell.h"

#include "core/Money.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"

namespace {
std::shared_ptr<hv::Label> offerLabel(const char* text = nullptr, bool caption = false) {
    auto label = std::make_shared<hv::Label>();
    if (text) label->setText(text);
    label->setFont(hv::Font::systemFontOfSize(14));
    if (caption) label->setTextColor(hv::Color::gray());
    return label;
}
constexpr double kOfferLine = 28;
}  // namespace

MovieOfferCell::MovieOfferCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double shade = 210.0 / 255;
    setBackgroundColor(hv::Color{shade, shade, shade, 1});
    setSelectionStyle(SelectionStyle::None);
    backView = std::make_shared<hv::View>();
    backView->setBackgroundColor(hv::Color::white());
    backView->setCornerRadius(8);
    backView->setBorderWidth(0.5);
    // An empty holder for the carousel, which cannot be made here: it needs a weak pointer to this
    // row, and no shared_ptr owns the row during its constructor.
    focusParentView = std::make_shared<hv::View>();
    cinemaTitle_ = offerLabel("影院：", true);
    priceTitle_ = offerLabel("票價：", true);
    closingTitle_ = offerLabel("報名截止：", true);
    movieTimeTitleLabel = offerLabel("片長：", true);
    remarkTitle = offerLabel("備註：", true);
    cinemaLabel = offerLabel();
    movieLabel = offerLabel();
    movieLabel->setFont(hv::Font::boldSystemFontOfSize(16));
    priceLabel = offerLabel();
    priceLabel->setTextColor(hv::Color::red());
    movieTimeLabel = offerLabel();
    closingDateLabel = offerLabel();
    extraInfoLabel = offerLabel();
    // Zero means no line limit, so the remark can wrap to the height that remarkHeight measures.
    extraInfoLabel->setNumberOfLines(0);
    signUpBtn = std::make_shared<hv::Button>();
    signUpBtn->setTitle("我要報名");
    // The row owns its button, so the button's action never outlives the row.
    signUpBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        // Uses the row's own copy, so it reports the film of the latest fill even on a reused row.
        // If the delegate is gone, the tap does nothing.
        if (auto d = delegate_.lock()) d->signUpFor(offer_);
    });
    contentView()->addSubview(backView);
    backView->addSubview(focusParentView);
    for (const auto& view : {movieLabel, cinemaTitle_, cinemaLabel, movieTimeTitleLabel, movieTimeLabel, priceTitle_,
                             priceLabel, closingTitle_, closingDateLabel, remarkTitle, extraInfoLabel})
        backView->addSubview(view);
    backView->addSubview(signUpBtn);
}

std::shared_ptr<MovieOfferCell> MovieOfferCell::movieInfoCellWithTableView(hv::TableView& table) {
    // The cast gives null both when no row is waiting for reuse and when the waiting one has
    // another type; either way a new row is made.
    auto cell = std::dynamic_pointer_cast<MovieOfferCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<MovieOfferCell>();
}

double MovieOfferCell::remarkHeight(const std::string& remark) {
    // Font size and width must match extraInfoLabel, which layoutSubviews makes kRemarkWidthInset
    // narrower than the row. On a table 390 points wide both use 299.
    return hv::TextMetrics::sizeOfText(remark, hv::Font::systemFontOfSize(14),
                                       hv::Screen::mainSize().width - kRemarkWidthInset)
        .height;
}

double MovieOfferCell::heightFor(const MovieOffer& offer) {
    // Both constants leave 19 points under the button when the content fills the row. Without a
    // remark the button ends at 403 inside a white card of 438 - 16 = 422. With a remark of height
    // h it ends at 412 + h inside 431 + h.
    return offer.remark.empty() ? 438 : 447 + remarkHeight(offer.remark);
}

void MovieOfferCell::setMovieInfo(const MovieOffer& offer, const std::string& today) {
    offer_ = offer;
    // Made at the first fill: the carousel hears its taps through the row, held weakly.
    if (!carousel_) {
        carousel_ = CarouselView::initWithFrame(hv::Rect(0, 0, hv::Screen::mainSize().width - 32, kCarouselHeight),
                                                std::weak_ptr<CarouselViewDelegate>(hv::sharedFrom(this)), {}, false);
        carousel_->setClipsToBounds(true);
        focusParentView->addSubview(carousel_);
    }
    cinemaLabel->setText(offer.cinemaName);
    priceLabel->setText(offer.price().tenths() + "元");
    closingDateLabel->setText(offer.closingDay());
    // Set on each fill in both directions, so a row reused from a closed offer gets its button
    // back.
    signUpBtn->setEnabled(offer.signUpOpen(today));

    const bool hasRemark = !offer.remark.empty();
    extraInfoLabel->setHidden(!hasRemark);
    remarkTitle->setHidden(!hasRemark);
    extraInfoLabel->setText(offer.remark);
    // The distance from the remark line down to the button's base position. The 24 added here is
    // taken off again in layoutSubviews to recover the remark's height.
    signUpTop_ = hasRemark ? remarkHeight(offer.remark) + 24 : 15;

    movieLabel->setText(offer.offerTitle());
    const bool showsLength = !offer.wholePeriod() && !offer.movieLength.empty();
    movieTimeLabel->setHidden(!showsLength);
    movieTimeTitleLabel->setHidden(!showsLength);
    movieTimeLabel->setText(showsLength ? offer.movieLength + "分鐘" : std::string());

    // Items keep the order of affix, the order in which the list screen gathers the browser's
    // pictures. A picture without an id gets an empty text.
    std::vector<CarouselItem> items;
    for (const auto& picture : offer.affix)
        items.emplace_back("", picture.url(), picture.affixId ? std::to_string(*picture.affixId) : std::string());
    carousel_->setSubject(offer.offerTitle());
    carousel_->changeImageViewsContent(std::move(items));
    // A reused row may keep its size, so the layout has to be asked for; otherwise the button
    // would stay where the last remark put it.
    setNeedsLayout();
}

void MovieOfferCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    backView->setFrame(hv::Rect(8, 8, width - 16, contentView()->bounds().height() - 16));
    focusParentView->setFrame(hv::Rect(8, 8, width - 32, kCarouselHeight));
    // The running top inside the white card: 8 + 180 + 8 = 196 for the title. Each line then adds
    // 28 + 4, which brings the remark to 324.
    double y = 8 + kCarouselHeight + 8;
    movieLabel->setFrame(hv::Rect(8, y, width - 32, kOfferLine));
    y += kOfferLine + 4;
    cinemaTitle_->setFrame(hv::Rect(8, y, 70, kOfferLine));
    cinemaLabel->setFrame(hv::Rect(78, y, width - 102, kOfferLine));
    y += kOfferLine + 4;
    priceTitle_->setFrame(hv::Rect(8, y, 70, kOfferLine));
    // A type-"B" film shows no running time: the price takes the line.
    const bool lengthShown = !movieTimeLabel->isHidden();
    priceLabel->setFrame(hv::Rect(78, y, lengthShown ? (width - 102) / 2 - 8 : width - 102, kOfferLine));
    movieTimeTitleLabel->setFrame(hv::Rect(width / 2, y, 50, kOfferLine));
    movieTimeLabel->setFrame(hv::Rect(width / 2 + 50, y, width / 2 - 74, kOfferLine));
    y += kOfferLine + 4;
    closingTitle_->setFrame(hv::Rect(8, y, 80, kOfferLine));
    closingDateLabel->setFrame(hv::Rect(88, y, width - 112, kOfferLine));
    y += kOfferLine + 4;
    remarkTitle->setFrame(hv::Rect(8, y, 50, kOfferLine));
    extraInfoLabel->setFrame(hv::Rect(58, y + 4, width - kRemarkWidthInset, signUpTop_ - 24));
    y += signUpTop_;
    // Centres the 120-point button in the card, which is 16 narrower than the row: at width 390 it
    // spans 127 to 247.
    signUpBtn->setFrame(hv::Rect((width - 16) / 2 - 60, y + kOfferLine, 120, 36));
}

void MovieOfferCell::foucusImageFrameDidSelectItem(CarouselView&, const CarouselItem&) {
    // The tapped item is not passed on; the delegate gets the whole offer.
    if (auto d = delegate_.lock()) d->showPicturesOf(offer_);
}
