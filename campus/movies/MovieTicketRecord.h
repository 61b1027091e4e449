#pragma once
#include <optional>
#include <string>

#include "campus/movies/MovieOffer.h"
#include "core/Money.h"
#include "platform/foundation/Record.h"

// One ticket sign-up of the logged-in employee, with the film it is for.
struct MovieTicketRecord {
    std::string empName, empNo, formNo;
    std::string movieDate;  // the chosen day (type "A"), a server date text
    std::string status;     // "1" awaiting payment .. "4" collected; anything else expired
    MovieOffer movieInfo;
    std::string movieNum;
    std::optional<long long> userMoviesId;

    HV_RECORD(MovieTicketRecord, empName, empNo, formNo, movieDate, status, movieInfo, movieNum, userMoviesId)

    static constexpr const char* kAwaiting = "1";
    // The state as the row shows it.
    std::string stateText() const;
    bool awaitingPayment() const { return status == kAwaiting; }
    // Only a sign-up not paid for may go: awaiting payment, or expired.
    bool deletable() const;
    // The number of tickets; 0 when it does not read or lies outside 0 to `kMaxCount`.
    static constexpr long long kMaxCount = 9999;
    long long ticketCount() const;
    // The price of all the tickets, exact to the cent.
    Money total() const { return movieInfo.price() * ticketCount(); }
    // What the row shows as the viewing time: the period of a type-"B" film, else the day.
    std::string viewingTime() const;
};
