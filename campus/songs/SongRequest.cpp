#include "campus/songs/SongRequest.h"

#include <cmath>
#include <cstdlib>

std::string SongRequest::stateText() const {
    if (status == "1") return "審核中";
    if (status == "2") return "結案";
    return "駁回";
}

long long SongRequest::voiceSeconds() const {
    if (wishLength.empty()) return 0;
    char* end = nullptr;
    const double seconds = std::strtod(wishLength.c_str(), &end);
    // A wish lasts at most a minute or so; a length far beyond that is no length.
    if (end == wishLength.c_str() || !std::isfinite(seconds) || seconds <= 0 || seconds > 3600) return 0;
    return static_cast<long long>(std::ceil(seconds));
}
