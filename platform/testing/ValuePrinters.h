#pragma once
// How values read in a failed check. The test framework prints a value it has no printer
// for as its raw bytes ("32-byte object <00 00 ...>"), and a text of Chinese as escapes
// of each byte before the text itself: frames, colours, rows, days and durations print as
// what they are, and a text that reads as text prints only as text. Included ahead of the
// framework's other headers (the precompiled header does), which print texts themselves.
#include <gtest/gtest-printers.h>

#include <chrono>
#include <ostream>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace hv {

inline void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* out) { *out << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const EdgeInsets& e, std::ostream* out) {
    *out << "insets(top " << e.top << ", left " << e.left << ", bottom " << e.bottom << ", right " << e.right << ")";
}
inline void PrintTo(const Range& r, std::ostream* out) { *out << "range(" << r.location << ", " << r.length << ")"; }
inline void PrintTo(const Color& c, std::ostream* out) {
    *out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const IndexPath& p, std::ostream* out) { *out << "section " << p.section << " row " << p.row; }

}  // namespace hv

namespace testing::internal {

// Whether a text is whole UTF-8 with no control characters but tabs and line ends.
inline bool readsAsText(const std::string& s) {
    std::size_t trail = 0;
    for (unsigned char c : s) {
        if (trail) {
            if ((c & 0xC0) != 0x80) return false;
            --trail;
        } else if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r') return false;
        } else if (c == 0x7F) {
            return false;
        } else if (c >= 0x80) {
            if (c >= 0xF0 && c <= 0xF4) trail = 3;
            else if (c >= 0xE0) trail = 2;
            else if (c >= 0xC2 && c <= 0xDF) trail = 1;
            else return false;
        }
    }
    return trail == 0;
}

template <>
class UniversalPrinter<std::string> {
public:
    static void Print(const std::string& s, std::ostream* out) {
        if (readsAsText(s)) *out << '"' << s << '"';
        else PrintStringTo(s, out);
    }
};

template <class Rep, class Period>
class UniversalPrinter<std::chrono::duration<Rep, Period>> {
public:
    static void Print(const std::chrono::duration<Rep, Period>& d, std::ostream* out) {
        *out << std::chrono::duration<double>(d).count() << " s";
    }
};

template <>
class UniversalPrinter<std::chrono::year_month_day> {
public:
    static void Print(const std::chrono::year_month_day& day, std::ostream* out) {
        const int m = static_cast<int>(static_cast<unsigned>(day.month()));
        const int d = static_cast<int>(static_cast<unsigned>(day.day()));
        *out << static_cast<int>(day.year()) << (m < 10 ? "-0" : "-") << m << (d < 10 ? "-0" : "-") << d;
        if (!day.ok()) *out << " (no such day)";
    }
};

// A day, or an instant of the calendar: as a date and the seconds since its midnight (UTC);
// an instant of another clock as its time since that clock's start.
template <class Clock, class Duration>
class UniversalPrinter<std::chrono::time_point<Clock, Duration>> {
public:
    static void Print(const std::chrono::time_point<Clock, Duration>& t, std::ostream* out) {
        using namespace std::chrono;
        if constexpr (std::is_same_v<Clock, system_clock>) {
            const auto day = floor<days>(t);
            UniversalPrinter<year_month_day>::Print(year_month_day(day), out);
            if (const auto rest = t - day; rest != rest.zero()) *out << " + " << duration<double>(rest).count() << " s";
        } else {
            *out << "clock start + ";
            UniversalPrinter<Duration>::Print(t.time_since_epoch(), out);
        }
    }
};

}  // namespace testing::internal
