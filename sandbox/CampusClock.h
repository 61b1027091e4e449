#pragma once
#include <atomic>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Json.h"

namespace hv {
class Clock;
class Date;
}

namespace hv::sandbox {

// The server's one clock: every stamp it writes, every day its seeds count from and every
// "today" it decides by, read at the campus ("Asia/Shanghai") whatever zone the process
// runs in, as a server apart keeps campus time whatever the phone's zone.
//
// Its time is the process clock's (`hv::Clock::current()`: the machine's in hv-sandbox, the
// script clock inside hv, a test's manual clock), moved on by `advance` (the sandbox's
// operation "clock"), so that what falls due after minutes can be seen to fall due.
// Safe from the server's threads.
class CampusClock {
public:
    static constexpr const char* kZone = "Asia/Shanghai";
    // The server's date texts.
    static constexpr const char* kStamp = "yyyy-MM-dd'T'HH:mm:ss";

    Date now() const;
    std::time_t seconds() const;
    void advance(long long seconds) { offset_ += seconds; }

    // Now, or `instant`, written at the campus with an ICU `pattern`.
    std::string text(std::string_view pattern = kStamp) const;
    static std::string text(Date instant, std::string_view pattern = kStamp);
    // Now's year, month, day, hour... at the campus.
    DateComponents today() const;
    static DateComponents componentsOf(Date instant);
    // A text of `pattern` read as the campus's wall clock; nothing when it does not read.
    static std::optional<Date> read(std::string_view text, std::string_view pattern = kStamp);

    // Seed files give their days counted from today at the campus:
    // "yyyy-MM-dd'T'00:00:00" of today plus `days`.
    std::string day(long long days) const;
    // `seed[daysKey]` days from today at `seed[timeKey]` ("HH:mm:ss", midnight when absent)
    // as a server date text; empty when the seed has no such day.
    std::string moment(const Json& seed, const char* daysKey, const char* timeKey) const;
    // A server date text of something past, as `stamp` says, or now when `stamp` is still
    // to come: a seed of "today at 10:00" must not lie in the future at 08:00.
    std::string atMostNow(const std::string& stamp) const;
    // Replaces each text "@N" among a record's values by day(N).
    void datesFromToday(Json& record) const;

private:
    std::atomic<long long> offset_{0};
};

}  // namespace hv::sandbox
