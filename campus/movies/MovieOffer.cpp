/*
 * Derives what the film screens show from the raw server texts: picture addresses, price, titles
 * and days. Nothing is cached, so each call reflects the current fields.
 */
#include "campus/movies/MovieOffer.h"

#include "core/DownloadAddress.h"
#include "core/MixUtil.h"
#include "core/ServerDate.h"

std::string MoviePicture::url() const {
    return DownloadAddress::of(MixUtil::appendPathComponent(filePath, fileName));
}

Money MovieOffer::price() const {
    // A missing price and one that does not parse both become a default Money, so callers cannot
    // tell them apart.
    if (!moviePrice) return Money();
    return Money::parse(*moviePrice).value_or(Money());
}

std::string MovieOffer::offerTitle() const {
    if (wholePeriod() || dimensionName.empty()) return filmName;
    return filmName + "[" + dimensionName + "]";
}

std::string MovieOffer::sheetTitle() const {
    if (wholePeriod()) return cinemaName.empty() ? filmName : cinemaName + "-" + filmName;
    // The dimension appears only together with a cinema. Film F at cinema C without a dimension is
    // "F" here but "C-F" in recordTitle.
    if (!cinemaName.empty() && !dimensionName.empty()) return cinemaName + "-" + filmName + "[" + dimensionName + "]";
    return filmName;
}

std::string MovieOffer::recordTitle() const {
    if (wholePeriod()) return cinemaName.empty() ? filmName : cinemaName + "-" + filmName;
    // Without a cinema the film stands alone, never behind a bare "-".
    if (dimensionName.empty()) return cinemaName.empty() ? filmName : cinemaName + "-" + filmName;
    if (!cinemaName.empty()) return cinemaName + "-" + filmName + "[" + dimensionName + "]";
    return filmName;
}

std::string MovieOffer::closingDay() const { return ServerDate(applyEndDate).day(); }

bool MovieOffer::signUpOpen(const std::string& today) const {
    const std::string day = closingDay();
    // An offer whose closing day does not read is not closed by it.
    return day.empty() || day >= today;
}

std::string MovieOffer::firstDay() const { return ServerDate(movieStartDate).day(); }
std::string MovieOffer::lastDay() const { return ServerDate(movieEndDate).day(); }
