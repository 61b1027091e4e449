#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace hv {

// Console lines with no levels, as the app has always logged. Tests may capture the
// lines (to check, for example, that no secret is ever written).
class Log {
public:
    static void line(std::string_view text);
    // Text from outside (a path or address a server sent, a request's path) as a line
    // shows it: whole up to `most` bytes, else its start, cut before a character, and
    // its length ("...(204800 bytes)"), so that a line stays a line.
    static std::string excerpt(std::string_view text, std::size_t most = 200);
    // Replaces the sink (stderr by default); an empty function restores it.
    static void setSink(std::function<void(std::string_view)> sink);

    // A note meant for the person using the app (a code sent, a feature not open yet),
    // in the app's words: a front end with a status line shows it there. Without a
    // notice sink it goes nowhere, so a note that should be on record is logged too.
    static void notice(std::string_view text);
    // Replaces the notice sink (none by default); an empty function removes it.
    static void setNoticeSink(std::function<void(std::string_view)> sink);
};

}  // namespace hv

// printf-free convenience: HV_LOG("text " + value).
#define HV_LOG(expr) ::hv::Log::line(expr)
