#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

// A date as the campus server writes it ("yyyy-MM-dd'T'HH:mm:ss", no zone: the
// campus's wall clock), read once and shown in the few forms the screens use. Reading
// and showing both happen in the device's zone, so a text shows as it was written.
// A text that does not read gives an invalid date, which shows as empty text.
class ServerDate {
public:
    static constexpr const char* kPattern = "yyyy-MM-dd'T'HH:mm:ss";

    ServerDate() = default;
    explicit ServerDate(std::string_view serverText);
    explicit ServerDate(hv::Date date) : date_(date) {}
    // A date a person entered or picked, shown with `pattern` ("yyyy-MM-dd").
    static ServerDate fromShown(std::string_view shown, std::string_view pattern);
    // Now as the server writes it: the campus's wall clock (on the platform's clock), so
    // that it compares with the server's dates and shows the campus's day in any zone.
    static ServerDate now();

    bool valid() const { return date_.has_value(); }
    const std::optional<hv::Date>& date() const { return date_; }

    // The server's text, for a request; empty when invalid.
    std::string text() const;
    // In any pattern; empty when invalid.
    std::string shown(std::string_view pattern) const;
    // The forms most screens use.
    std::string day() const { return shown("yyyy-MM-dd"); }
    std::string dayTitle() const { return shown("yyyy年MM月dd日"); }
    std::string timeOfDay() const { return shown("HH時mm分"); }
    std::string dayAndTime() const { return shown("yyyy-MM-dd HH:mm:ss"); }

    // A server text shown in `pattern` in one step; empty when it does not read.
    static std::string reformat(std::string_view serverText, std::string_view pattern) {
        return ServerDate(serverText).shown(pattern);
    }

private:
    std::optional<hv::Date> date_;
};
