#pragma once
#include <chrono>
#include <cstddef>

// The figures a person meets at the login and on the code road, as the tests state
// them: a test that counted with the server's own constants would pass whatever those
// said.
namespace account_figures {

inline constexpr int kTriesOfACode = 5;            // wrong tries one code takes
inline constexpr int kWrongCodesADay = 6;          // a requester's or a network's, before its road locks
inline constexpr int kWrongCodesOfAnAccount = 20;  // over all requesters, in a day
inline constexpr auto kCodeLifetime = std::chrono::minutes(10);
inline constexpr auto kCodeDay = std::chrono::hours(24);
inline constexpr int kCodesOfARequester = 20;      // many accounts' codes asked by one requester
// to an account's number from devices it does not know, or to a number typed
inline constexpr int kTextsADay = 10;
inline constexpr int kTextsOfARequester = 3;       // of those of an account, to one requester or network
inline constexpr int kFreeLoginFailures = 5;
inline constexpr auto kLoginFailuresKept = std::chrono::hours(24);
inline constexpr std::size_t kDevicesOfAnAccount = 16;

}  // namespace account_figures
