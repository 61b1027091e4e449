#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Money.h"
#include "platform/foundation/Record.h"

// One picture of a film on offer.
struct MoviePicture {
    std::string filePath, fileName;
    std::optional<long long> affixId;
    HV_RECORD(MoviePicture, filePath, fileName, affixId)

    std::string url() const;
};

// A film offered to employees: tickets for one chosen day (type "A") or for the whole
// showing period (type "B"), signed up for before the end of the closing day and paid
// later at the unit's assistant.
struct MovieOffer {
    static constexpr const char* kWholePeriod = "B";
    static constexpr const char* kChosenDay = "A";

    std::optional<long long> moviesInfoId;
    std::string filmName, cinemaName, cinemaNo, dimensionName;
    std::string movieLength;  // minutes
    std::optional<std::string> moviePrice;  // yuan, a number or a decimal text
    std::string movieStartDate, movieEndDate, applyEndDate;  // server date texts
    std::string ticketType;
    std::string remark;
    std::vector<MoviePicture> affix;
    std::string status;

    HV_RECORD(MovieOffer, moviesInfoId, filmName, cinemaName, cinemaNo, dimensionName, movieLength, moviePrice,
              movieStartDate, movieEndDate, applyEndDate, ticketType, remark, affix, status)

    bool wholePeriod() const { return ticketType == kWholePeriod; }
    bool needsDay() const { return ticketType == kChosenDay; }
    Money price() const;
    // The offer row's title: the film, with its dimension in brackets (not for type "B").
    std::string offerTitle() const;
    // The sign-up sheet's title: "cinema-film[dimension]" and its fallbacks.
    std::string sheetTitle() const;
    // A ticket record's title (its own rule for a missing cinema or dimension).
    std::string recordTitle() const;
    // "yyyy-MM-dd" of the last sign-up day; empty when it does not read.
    std::string closingDay() const;
    // Sign-up stays open through the whole closing day (`today` as "yyyy-MM-dd").
    bool signUpOpen(const std::string& today) const;
    // The showing period's first and last days, "yyyy-MM-dd".
    std::string firstDay() const;
    std::string lastDay() const;
};
