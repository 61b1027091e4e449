/*
 * Turns server texts into the date and winning number that the draw pages show.
 */
#include "mall/draw/DrawFigures.h"

#include <charconv>

namespace DrawFigures {

std::string shownMoment(std::string_view serverText) {
    std::string shown(serverText);
    if (auto t = shown.find('T'); t != std::string::npos) shown[t] = ' ';
    return shown;
}

std::string winningNumber(std::string_view sumText, long long totalShares, const std::string& serverWinNo) {
    long long sum = 0;
    const char* begin = sumText.data();
    const char* end = begin + sumText.size();
    auto [stop, error] = std::from_chars(begin, end, sum);
    // Parsing must use up the whole text, so "12a" is refused like an overflow.
    if (totalShares <= 0 || sumText.empty() || error != std::errc() || stop != end || sum < 0) return serverWinNo;
    // With sum 25 and 10 shares: 5 + 10000001 = 10000006.
    return std::to_string(sum % totalShares + kFirstNumber);
}

}  // namespace DrawFigures
