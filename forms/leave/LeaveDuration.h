#pragma once
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Date.h"

struct ScheduledWorkClass;

// How long a leave lasts, reckoned from its type (請假類型) and class (假別) over the
// shifts of its schedule days. Times are campus wall-clock values held at GMT.
class LeaveDuration {
public:
    // A length as the form shows it: the calendar days ("2天") and the working days
    // ("0.5天"). An empty text is not reckoned here (a full day's working days are the
    // server's); a refusal says why the choice cannot stand.
    struct Length {
        std::string days, workDays, refusal;
    };
    // The times a schedule day's shift sets; what is left empty the person picks (the
    // far end of hour leave) or the last day's shift sets (a full day's end).
    struct Times {
        std::optional<hv::Date> start, end;
    };

    LeaveDuration(std::string type, std::string leaveClass);

    // Rest days take no leave, but for the classes of a fixed length.
    std::optional<std::string> restDayRefusal(const ScheduledWorkClass& shift) const;
    // The first schedule day: a full day starts with the morning shift; a half day covers
    // its half; morning hours start with the morning, afternoon hours end with the afternoon.
    Times firstDay(const ScheduledWorkClass& shift) const;
    // The last schedule day of a full-day leave ends with its afternoon.
    static std::optional<hv::Date> lastDayEnd(const ScheduledWorkClass& shift);
    // A half day counts one calendar day and half a working day; other types nothing here.
    std::optional<Length> halfDay() const;
    // Hour leave: 1, 2 or 3 hours, an eighth of a working day each.
    static Length hours(std::optional<hv::Date> start, std::optional<hv::Date> end);
    // A full-day leave from its first day's start to its last day's end, within one year;
    // unknown while the end is missing or before the start. A night shift counts by the day
    // it starts on: the year is the last schedule day's (`lastDay`, else the end's).
    static Length fullDays(std::optional<hv::Date> start, std::optional<hv::Date> end,
                           std::optional<hv::Date> lastDay = std::nullopt);
    // Where the far end of hour leave may be picked: 1 to 3 hours from the shift's end.
    std::optional<std::pair<hv::Date, hv::Date>> hourRange(std::optional<hv::Date> start,
                                                           std::optional<hv::Date> end) const;
    // The last schedule day of a class `days` long that starts on `first`.
    static hv::Date lastFixedDay(hv::Date first, long days);

    // The form's texts of wall-clock values, read and written at GMT; empty for none.
    static std::optional<hv::Date> read(const std::string& shown, const char* pattern);
    static std::string shown(std::optional<hv::Date> at, const char* pattern);

private:
    std::string type_, leaveClass_;
};
