#pragma once
#include <string>

// The application's dates, read and written at GMT+0.
namespace BankCardDates {
// The server's "yyyy-MM-dd'T'HH:mm:ss" as "yyyy-MM-dd"; empty when it does not read.
std::string day(const std::string& serverDate);
// "yyyy-MM-dd" as the server's "yyyy-MM-dd'T'HH:mm:ss"; empty when it does not read.
std::string serverDate(const std::string& day);
// Today as "yyyy-MM-dd".
std::string today();
}  // namespace BankCardDates
