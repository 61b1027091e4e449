/*
 * Sorts the file's dates into three maps by day and notes the years listed; the header's tests
 * combine these into rest days. Without a usable "years" object all stay empty, so only weekends
 * are rest days and no year is covered.
 */
#include "sandbox/attendance/CampusHolidays.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/foundation/Json.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

CampusHolidays::CampusHolidays(const std::filesystem::path& file) {
    auto json = readJsonFile(file);
    const Json* years = json ? jsonFind(*json, "years") : nullptr;
    if (!years || !years->is_object()) {
        HV_LOG("Sandbox: no campus holidays at " + file.string());
        return;
    }
    for (const auto& [yearText, holidays] : years->items()) {
        const int year = std::atoi(yearText.c_str());
        if (!holidays.is_array()) continue;
        // Noted before its entries are read, so a year with an empty list still counts as covered.
        years_.insert(year);
        for (const Json& holiday : holidays) {
            const Json* days = jsonFind(holiday, "days");
            if (!days || !days->is_array()) continue;
            for (const Json& text : *days) {
                const std::string md = jsonAsText(text);  // "MM-dd"
                if (md.size() != 5 || md[2] != '-') continue;
                const std::chrono::year_month_day ymd{std::chrono::year(year),
                                                      std::chrono::month(unsigned(std::atoi(md.substr(0, 2).c_str()))),
                                                      std::chrono::day(unsigned(std::atoi(md.substr(3, 2).c_str())))};
                // Drops dates the calendar lacks, such as "02-30", and non-numeric parts, which
                // atoi turns into 0.
                if (!ymd.ok()) continue;
                // "work" is tested first and so outranks "statutory"; an entry with neither flag
                // is a statutory holiday.
                auto& kept = holiday.value("work", false) ? workDays_ : holiday.value("statutory", true) ? days_ : daysOff_;
                kept[Day(ymd)] = jsonText(holiday, "name");
            }
        }
    }
}

std::string CampusHolidays::holidayOn(Day day) const {
    auto found = days_.find(day);
    return found == days_.end() ? std::string() : found->second;
}

bool CampusHolidays::isWeekend(Day day) {
    const unsigned wd = std::chrono::weekday(day).c_encoding();  // 0 = Sunday
    return wd == 0 || wd == 6;
}

}  // namespace hv::sandbox
