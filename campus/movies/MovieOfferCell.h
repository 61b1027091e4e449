#pragma once
#include <memory>
#include <string>

#include "campus/movies/MovieOffer.h"
#include "platform/ui/TableViewCell.h"
#include "ui/carousel/CarouselView.h"

namespace hv {
class Button;
class Label;
class TableView;
class View;
}  // namespace hv

// What an offer row asks of its list; both optional.
class MovieOfferCellDelegate {
public:
    virtual ~MovieOfferCellDelegate() = default;
    // The row's sign-up button.
    virtual void signUpFor(const MovieOffer&) {}
    // A tap on one of the row's pictures.
    virtual void showPicturesOf(const MovieOffer&) {}
};

// One film on offer: cinema, title, running time, price, closing day, remark and its
// pictures in a carousel, with a sign-up button that is off once the closing day is
// over. Every fill sets every text, visibility and state, since rows are reused.
class MovieOfferCell : public hv::TableViewCell, public CarouselViewDelegate {
public:
    static constexpr const char* kIdentifier = "movieInfoCell";
    static constexpr double kCarouselHeight = 180;
    static constexpr double kRemarkWidthInset = 91;

    static std::shared_ptr<MovieOfferCell> movieInfoCellWithTableView(hv::TableView& table);
    MovieOfferCell();
    const char* kind() const override { return "MovieOfferCell"; }
    void layoutSubviews() override;

    // `today` as "yyyy-MM-dd".
    void setMovieInfo(const MovieOffer& offer, const std::string& today);
    void setDelegate(std::weak_ptr<MovieOfferCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const MovieOffer& offer() const { return offer_; }

    // The row's height: 438 points, or 447 plus the remark's wrapped height.
    static double heightFor(const MovieOffer& offer);

    std::shared_ptr<hv::Label> cinemaLabel, movieLabel, priceLabel, movieTimeLabel, movieTimeTitleLabel,
        closingDateLabel, extraInfoLabel, remarkTitle;
    std::shared_ptr<hv::Button> signUpBtn;
    std::shared_ptr<hv::View> backView, focusParentView;
    const std::shared_ptr<CarouselView>& carousel() const { return carousel_; }

    // CarouselViewDelegate
    void foucusImageFrameDidSelectItem(CarouselView& frame, const CarouselItem& item) override;

private:
    static double remarkHeight(const std::string& remark);

    MovieOffer offer_;
    std::weak_ptr<MovieOfferCellDelegate> delegate_;
    std::shared_ptr<hv::Label> cinemaTitle_, priceTitle_, closingTitle_;
    std::shared_ptr<CarouselView> carousel_;
    double signUpTop_ = 15;
};
