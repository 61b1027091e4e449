#include "learning/study/CommentTime.h"

#include "core/CampusCalendar.h"
#include "core/ServerDate.h"

std::string CommentTime::shown(const std::string& createDate) {
    ServerDate written(createDate);
    if (!written.valid()) return createDate;
    // The server writes the campus's wall clock: its day is compared with the campus's
    // today and yesterday, whatever the device's zone.
    const hv::Date now = hv::Date::now();
    const std::string time = written.shown("HH:mm");
    if (written.day() == CampusCalendar::text(now, "yyyy-MM-dd")) return "今天 " + time;
    if (written.day() == CampusCalendar::text(CampusCalendar::calendar().addingDays(now, -1), "yyyy-MM-dd"))
        return "昨天 " + time;
    return written.shown("yyyy-MM-dd HH:mm");
}
