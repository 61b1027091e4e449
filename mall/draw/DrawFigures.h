#pragma once
#include <string>
#include <string_view>

// The figures the draw pages work out from the server's texts.
namespace DrawFigures {

// The first number of a draw; the winning number is this plus the remainder.
inline constexpr long long kFirstNumber = 10000001;

// A server date-time as the draw pages show it: the "T" between day and time
// becomes a blank; a text without one is shown as it is.
std::string shownMoment(std::string_view serverText);

// The winning number of a sum of pay numbers over the draw's shares: the sum's
// remainder by the shares plus the first number, in 64 bits. Where that cannot be
// worked out (no shares, a sum that is no whole number from 0 or does not fit) the
// server's own number stands.
std::string winningNumber(std::string_view sumText, long long totalShares, const std::string& serverWinNo);

}  // namespace DrawFigures
