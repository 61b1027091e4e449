#pragma once
#include <memory>
#include <optional>

#include "campus/movies/MovieTicketRecord.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One ticket sign-up: form number, applicant, viewing day or period, running time,
// film, price (total, then unit price times count), remark and the payment state
// ("等待付款" in red). Every fill sets every text, colour and visibility.
class MovieTicketCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "myRecordMovie";
    static constexpr double kTextInset = 88;

    static std::shared_ptr<MovieTicketCell> myRecordMovieTVCWithTableView(hv::TableView& table);
    MovieTicketCell();
    const char* kind() const override { return "MovieTicketCell"; }
    void layoutSubviews() override;

    void setPersonalMovieRecord(const MovieTicketRecord& record);
    const MovieTicketRecord& personalMovieRecord() const { return record_; }
    std::optional<long long> userMovieId() const { return record_.userMoviesId; }

    // The row's height from its title and remark, wrapped at the screen width less 88.
    static double heightFor(const MovieTicketRecord& record);
    static hv::Color stateColour(const MovieTicketRecord& record);

    std::shared_ptr<hv::Label> checkIDLabel, signUpPersonLabel, watchTimeLabel, movieDurationLabel,
        movieDurationTitleLabel, movieInfoLabel, priceLabel, extraInfoLabel, extraInfoTitleLabel, hasPayedLabel;

private:
    static double measure(const std::string& text);

    MovieTicketRecord record_;
    std::shared_ptr<hv::Label> formTitle_, personTitle_, timeTitle_, filmTitle_, priceTitle_, stateTitle_;
    double statusTop_ = 8;
};
