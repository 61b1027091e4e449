/*
 * Converts between the server's timestamp and a plain day by parsing with one pattern and
 * formatting with another, both pinned to GMT so that the device's zone cannot move a date across
 * midnight.
 */
#include "salary/bankcard/BankCardDates.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"

namespace BankCardDates {

namespace {
std::string bankCardReformat(const std::string& text, const char* from, const char* to) {
    hv::DateFormatter in(from), out(to);
    in.setTimeZone(hv::TimeZone::gmt());
    out.setTimeZone(hv::TimeZone::gmt());
    auto date = in.parse(text);
    return date ? out.format(*date) : std::string();
}
}  // namespace

// For example "2024-03-05T23:30:00" gives "2024-03-05", whatever zone the device is in.
std::string day(const std::string& serverDate) {
    return bankCardReformat(serverDate, "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd");
}

std::string serverDate(const std::string& day) {
    return bankCardReformat(day, "yyyy-MM-dd", "yyyy-MM-dd'T'HH:mm:ss");
}

std::string today() {
    hv::DateFormatter out("yyyy-MM-dd");
    out.setTimeZone(hv::TimeZone::gmt());
    return out.format(hv::Date::now());
}

}  // namespace BankCardDates
