#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class Date;

// A time zone named by its IANA id ("Asia/Shanghai") or "GMT". The device's zone is a
// setting of the platform (the machine's zone unless a test sets another).
class TimeZone {
public:
    // An id the zone database does not know gives GMT, as the zone database itself does.
    explicit TimeZone(std::string_view id);
    // The zone of `id`, or nothing when the database does not know it.
    static std::optional<TimeZone> named(std::string_view id);
    static TimeZone gmt();
    static TimeZone device();
    static void setDevice(std::string_view id);

    const std::string& name() const { return id_; }
    // Offset from GMT at `date`, daylight saving included.
    int secondsFromGMT(Date date) const;

    bool operator==(const TimeZone&) const = default;

private:
    std::string id_;
};

}  // namespace hv
